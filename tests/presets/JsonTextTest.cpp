#include "presets/JsonText.h"
#include "presets/Utf8Text.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
TEST(PresetFileText, PresetWithTagsAndValuesHasTheExactBytes)
{
    testing::TemporaryLibrary temp;
    Preset preset;
    preset.name = "Glass Keys";
    preset.category = presets::Category::keys;
    preset.tags = { "bright", "glass" };
    preset.description = "Bell-like \"keys\" \\ cr\xC3\xA8me\x07";
    preset.params = { { "cutoff", 2600.0f }, { "res", 0.7f },     { "master", -0.05f }, { "o1_wave", 2.0f },
                      { "zero", 0.0f },      { "tiny", 1.0e-6f }, { "huge", 2.0e6f },   { "fine", 12.3f } };
    ASSERT_TRUE(temp.library.saveUserPreset(preset));

    const std::string expected = "{\r\n"
                                 "  \"name\": \"Glass Keys\",\r\n"
                                 "  \"category\": \"Keys\",\r\n"
                                 "  \"tags\": [\r\n"
                                 "    \"bright\",\r\n"
                                 "    \"glass\"\r\n"
                                 "  ],\r\n"
                                 "  \"description\": \"Bell-like \\\"keys\\\" \\\\ cr\xC3\xA8me\\u0007\",\r\n"
                                 "  \"params\": {\r\n"
                                 "    \"cutoff\": 2600.0,\r\n"
                                 "    \"fine\": 12.300000190734863,\r\n"
                                 "    \"huge\": 2.0e6,\r\n"
                                 "    \"master\": -0.050000000745058,\r\n"
                                 "    \"o1_wave\": 2.0,\r\n"
                                 "    \"res\": 0.699999988079071,\r\n"
                                 "    \"tiny\": 9.999999974752427e-7,\r\n"
                                 "    \"zero\": 0.0\r\n"
                                 "  }\r\n"
                                 "}";
    EXPECT_EQ(temp.read("Presets/Glass Keys.tesselpreset"), expected);
}

TEST(PresetFileText, PresetWithoutTagsOrValuesUsesTheEmptyForms)
{
    testing::TemporaryLibrary temp;
    Preset preset;
    preset.name = "Bare";
    ASSERT_TRUE(temp.library.saveUserPreset(preset));
    EXPECT_EQ(temp.read("Presets/Bare.tesselpreset"), "{\r\n"
                                                      "  \"name\": \"Bare\",\r\n"
                                                      "  \"category\": \"Pad\",\r\n"
                                                      "  \"tags\": [],\r\n"
                                                      "  \"description\": \"\",\r\n"
                                                      "  \"params\": {\r\n"
                                                      "  }\r\n"
                                                      "}");
}

TEST(PresetFileText, WrittenFileReadsBackAsTheSamePreset)
{
    testing::TemporaryLibrary temp;
    Preset preset;
    preset.name = "  Round\xE2\x80\xA2Trip  ";
    preset.category = presets::Category::ePiano;
    preset.tags = { "one", "two words", "\xC3\xBC" };
    preset.description = "tab\there\nnewline";
    preset.params = { { "cutoff", 1234.5678f }, { "glide", 0.001f }, { "lfo_retrig", 0.0f } };
    ASSERT_TRUE(temp.library.saveUserPreset(preset));

    ASSERT_EQ(temp.library.userPresets.size(), 1u);
    const auto& read = temp.library.userPresets.front();
    EXPECT_EQ(read.name, "Round\xE2\x80\xA2Trip");
    EXPECT_EQ(read.category, preset.category);
    EXPECT_EQ(read.tags, preset.tags);
    EXPECT_EQ(read.description, preset.description);
    EXPECT_EQ(read.params, preset.params);
    EXPECT_TRUE(read.isUser);
}

// The framework's parser read on past the end of a text that stops after a minus sign (and any
// white space); such texts are still refused. Only a memory checker sees such a read, so
// json_parse_memcheck runs these cases under valgrind: every cut of these files, wherever it falls,
// must be refused without one, also where a minus sign before a quote takes the quote as a digit.
TEST(ParseJsonFile, TextCutAnywhereIsRefusedWithoutReadingPastItsEnd)
{
    const std::string files[] {
        "{\r\n  \"name\": \"Cut \\u00e9\\\"s\",\r\n  \"category\": \"Bass\",\r\n  \"tags\": [\r\n    \"x\"\r\n  ],\r\n"
        "  \"params\": {\r\n    \"f_env\": -12.5,\r\n    \"master\": -3,\r\n    \"tiny\": -1.0e-7,\r\n"
        "    \"huge\": 2.0E6\r\n  }\r\n}",
        "{\r\n  \"favourites\": [\r\n    -5,\r\n    \"user/B\"\r\n  ]\r\n}",
    };
    for (const auto& file : files)
    {
        ASSERT_TRUE(parseJsonFile(fromUtf8(file)).isObject()) << file;
        for (size_t length = 0; length < file.size(); ++length)
            EXPECT_TRUE(parseJsonFile(fromUtf8(file.substr(0, length))).isVoid()) << file.substr(0, length);
    }

    for (const char* cut : { R"({"params":{"cutoff":-)", R"({"favourites":[-)", "[-", "[1, - \r\n\t", "{\"a\": -  ",
                             R"({"favourites": [-"1, -)" })
        EXPECT_TRUE(parseJsonFile(cut).isVoid()) << cut;

    // What follows the closing brace is never read, as before: such a file still loads.
    EXPECT_TRUE(parseJsonFile(R"({"favourites": ["a"]} -)").isObject());
}

// The reader counts what it builds as it builds it: characters inside strings build nothing, however
// many brackets, colons or minus signs they hold, and neither does the character after a minus sign,
// which the framework's reading takes as the number's first digit whatever it is: a quote there opens
// no string, and a bracket or brace closes nothing.
TEST(ParseJsonFile, RefusesFarWiderFilesThanOursButNotWhatTheirStringsHold)
{
    const std::string busy = std::string(3000, '[') + std::string(3000, ':') + std::string(3000, ',') + "\\\" -";
    const auto preset = [](const std::string& params, const std::string& description) {
        return R"({"name": "P", "category": "Pad", "description": ")" + description + R"(", "params": {)" + params
             + "}}";
    };
    std::string everyParameterAndMore;
    for (int i = 0; i < 900; ++i)
        everyParameterAndMore += (i == 0 ? "\"p" : ", \"p") + std::to_string(i) + "\": -1";
    std::string tenThousand = everyParameterAndMore;
    for (int i = 900; i < 10000; ++i)
        tenThousand += ", \"p" + std::to_string(i) + "\": 1";
    // The array and its numbers are the values.
    const auto favourites = [](int numbers) {
        std::string text = R"({"favourites": [0)";
        for (int i = 1; i < numbers; ++i)
            text += ",0";
        return text + "]}";
    };
    // The name, category, description and params properties, and this many more.
    const auto parameters = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i == 0 ? "\"p" : ", \"p") + std::to_string(i) + "\": 1";
        return preset(text, "");
    };
    // The root and the arrays inside it, as many levels as given, behind a prefix that opens the root.
    const auto nested = [](const std::string& prefix, int levels, const char* close) {
        const auto inside = static_cast<size_t>(levels - 1);
        return prefix + std::string(inside, '[') + std::string(inside, ']') + close;
    };

    struct Case
    {
        const char* what;
        std::string text;
        bool parsed;
    };
    const Case cases[] {
        { "brackets, colons, commas and a minus sign in a string", preset(R"("cutoff": 1)", busy), true },
        { "the same in single quotes", R"({"name": 'P)" + busy.substr(0, busy.size() - 4) + R"(', "category": "Pad"})",
          true },
        { "900 properties", preset(everyParameterAndMore, ""), true },
        { "10,000 properties", preset(tenThousand, ""), false },
        { "1,024 properties", parameters(1020), true },
        { "1,025 properties", parameters(1021), false },
        { "16,384 values", favourites(16383), true },
        { "16,385 values", favourites(16384), false },
        { "20,000 values", favourites(20000), false },
        { "64 levels", std::string(64, '[') + std::string(64, ']'), true },
        { "65 levels", std::string(65, '[') + std::string(65, ']'), false },
        { "64 levels behind a minus sign and a quote", nested(R"([-",)", 64, "]"), true },
        { "65 levels behind a minus sign and a quote", nested(R"([-",)", 65, "]"), false },
        { "64 levels behind a minus sign and an apostrophe", nested(R"([-',)", 64, "]"), true },
        { "65 levels behind a minus sign and an apostrophe", nested(R"([-',)", 65, "]"), false },
        { "64 levels behind a minus sign and a bracket", nested(R"([-],)", 64, "]"), true },
        { "65 levels behind a minus sign and a bracket", nested(R"([-],)", 65, "]"), false },
        { "64 levels behind a minus sign and a brace", nested(R"({"a":-},"b":)", 64, "}"), true },
        { "65 levels behind a minus sign and a brace", nested(R"({"a":-},"b":)", 65, "}"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(!parseJsonFile(fromUtf8(c.text)).isVoid(), c.parsed) << c.what;
}

TEST(JsonNumberText, FollowsTheFileNumberForms)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    const Case cases[] {
        { 2600.0, "2600.0" }, { -36.0, "-36.0" },
        { 0.5, "0.5" },       { 0.0, "0.0" },
        { 1.0e6, "1.0e6" },   { 999999.5, "999999.5" },
        { 1.0e-5, "1.0e-5" }, { 0.00002, "0.00002" },
        { 1.25e7, "1.25e7" }, { 0.1234567890123456789, "0.123456789012346" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonNumberText(c.value), c.expected) << c.value;
}
} // namespace
} // namespace corvane
