#include "presets/JsonText.h"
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
