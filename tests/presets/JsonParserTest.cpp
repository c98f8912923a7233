#include "presets/JsonParser.h"
#include "presets/JsonObject.h"
#include "presets/JsonText.h"
#include "presets/Utf8Text.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <set>

// The user files were read by the framework's JSON::parse; every text must read as it did, to the
// type of each number and the order of each object's properties, or a file that loaded before
// would now load otherwise or not at all. Each case runs both parsers on the same text.
namespace corvane
{
namespace
{
// Room for the whole factory document: these tests compare how texts read, not where reading stops.
constexpr JsonCaps roomy { 64, 1 << 20, 1 << 20 };

std::string describe(const juce::var& value)
{
    if (value.isVoid())
        return "void";
    if (value.isBool())
        return static_cast<bool>(value) ? "true" : "false";
    if (value.isInt())
        return "int " + std::to_string(static_cast<int>(value));
    if (value.isInt64())
        return "int64 " + std::to_string(static_cast<juce::int64>(value));
    if (value.isDouble())
    {
        char exact[64];
        std::snprintf(exact, sizeof(exact), "double %a", static_cast<double>(value));
        return exact;
    }
    if (value.isString())
        return "string \"" + value.toString().toStdString() + "\"";
    if (value.isArray())
        return "array";
    return value.isObject() ? "object" : "something else";
}

// Where the framework's tree and ours first differ, as a path and the two values; empty if nowhere.
std::string firstDifference(const juce::var& framework, const juce::var& ours, const std::string& path = "root")
{
    if (auto* object = framework.getDynamicObject())
    {
        const auto* own = dynamic_cast<const JsonObject*>(ours.getObject());
        if (own == nullptr)
            return path + ": an object against " + describe(ours);
        const auto& theirs = object->getProperties();
        const auto& mine = own->properties();
        if (static_cast<size_t>(theirs.size()) != mine.size())
            return path + ": " + std::to_string(theirs.size()) + " properties against " + std::to_string(mine.size());
        for (int i = 0; i < theirs.size(); ++i)
        {
            const auto name = theirs.getName(i).toString().toStdString();
            const auto& [ownName, ownValue] = *mine[static_cast<size_t>(i)];
            if (ownName != name)
                return path + ": property " + std::to_string(i) + " named " + name + " against " + ownName;
            if (auto difference = firstDifference(theirs.getValueAt(i), ownValue, path + "." + name);
                !difference.empty())
                return difference;
        }
        return {};
    }
    if (const auto* array = framework.getArray())
    {
        const auto* own = ours.getArray();
        if (own == nullptr)
            return path + ": an array against " + describe(ours);
        if (array->size() != own->size())
            return path + ": " + std::to_string(array->size()) + " elements against " + std::to_string(own->size());
        for (int i = 0; i < array->size(); ++i)
            if (auto difference = firstDifference((*array)[i], (*own)[i], path + "[" + std::to_string(i) + "]");
                !difference.empty())
                return difference;
        return {};
    }
    const auto theirs = describe(framework);
    const auto mine = describe(ours);
    return theirs == mine ? std::string() : path + ": " + theirs + " against " + mine;
}

// An object read as text shows its address, which differs from run to run and parser to parser.
std::string withoutAddresses(std::string text)
{
    static const std::string object = "Object 0x";
    for (auto at = text.find(object); at != std::string::npos; at = text.find(object, at + object.size()))
    {
        const auto digits = at + object.size();
        const auto end = text.find_first_not_of("0123456789abcdefABCDEF", digits);
        text.replace(digits, (end == std::string::npos ? text.size() : end) - digits, "...");
    }
    return text;
}

std::string presetText(const Preset* preset)
{
    if (preset == nullptr)
        return "rejected";
    std::string text = "name " + preset->name + "\ncategory "
                     + std::string(presets::categoryDisplayName(preset->category)) + "\ndescription "
                     + preset->description + "\ntags";
    for (const auto& tag : preset->tags)
        text += " [" + tag + "]";
    for (const auto& [id, value] : preset->params)
    {
        char exact[64];
        std::snprintf(exact, sizeof(exact), " %a", static_cast<double>(value));
        text += "\n" + id + exact;
    }
    return withoutAddresses(text);
}

std::string presetText(const std::optional<Preset>& preset)
{
    return presetText(preset ? &*preset : nullptr);
}

// The stars the framework's tree gave, as favourites.json was read before.
std::set<std::string> frameworkFavourites(const juce::var& root)
{
    std::set<std::string> keys;
    if (const auto* array = root.getProperty("favourites", juce::var()).getArray())
        for (const auto& key : *array)
            keys.insert(withoutAddresses(key.toString().toStdString()));
    return keys;
}

std::set<std::string> withoutAddresses(const std::set<std::string, std::less<>>& keys)
{
    std::set<std::string> result;
    for (const auto& key : keys)
        result.insert(withoutAddresses(key));
    return result;
}

// The framework's parser reads on past the end of a text whose last character, white space
// aside, is a minus sign; the user files never reached it with such a text.
bool frameworkCanRead(const juce::String& text)
{
    auto last = static_cast<juce::juce_wchar>(0);
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        if (const auto c = p.getAndAdvance(); !juce::CharacterFunctions::isWhitespace(c))
            last = c;
    return last != '-';
}

void expectReadAlike(const juce::String& text, const std::string& what)
{
    const auto framework = juce::JSON::parse(text);
    const auto ours = parseJson(text, roomy);
    EXPECT_EQ(firstDifference(framework, ours), "") << what;
    EXPECT_EQ(presetText(parsePreset(ours)), presetText(parsePreset(framework))) << what;
}

std::string inPreset(const std::string& params)
{
    return R"({"name": "N", "category": "Pad", "params": {"v": )" + params + "}}";
}

// Texts at every turn of the framework's reader: its number types and quirks, its escapes, its
// leniencies and its errors, in values, names, presets and favourites.
std::vector<std::string> trickyTexts()
{
    std::vector<std::string> texts;
    const std::vector<std::vector<const char*>> values {
        { "0", "-0", "007", "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296" },
        { "9223372036854775807", "9223372036854775808", "-9223372036854775808", "18446744073709551617" },
        { "99999999999999999999999", "123456789012345678901234567890.123", "0.30000000000000004" },
        { "1.5", "-0.0", "1e39", "-1e39", "3.4028235677973366e38", "1E5", "1e+5", "1e-5", "1.e5", "1." },
        { "0.1e-400", "1e400", "-1e400", "1e", "1e-", "1.5e3.2", "1.2.3", "1x", ".5", "+1", "0x10", "1 2" },
        { "- 5", "-\t\r\n5", "--5", "-.5", "-x", "-\"", "-\xC3\xA9", "-e5", "-+1.5", "-1.5", "-I.5" },
        { "--1e5", "-+2.5E-3", "- -1.5e3", "--1.5e00000000000000000000000000000000000003" },
        { "Infinity", "NaN", "-Infinity", "true", "false", "null", "tru", "nul", "True", "nulls" },
        { "\"1200\"", "[1]", "{\"x\": 1}" },
    };
    for (const auto& group : values)
        for (const char* value : group)
            texts.push_back(inPreset(value));

    for (const char* string :
         { R"("\u00e9\u00E9")", R"("\uD83D\uDE00")", R"("\uDC00x")", R"("\u0000")", R"("\u12")", R"("\uZZZZ")",
           R"("\x\q\'\/\"")", R"("\a\b\f\n\r\t")", "\"\xC3\xA9\xF0\x9F\x98\x80\"", "'single \"quoted\"'", R"("it's")",
           "\"raw\ttab\nand line\"", R"("unterminated)", R"("ends in \)", R"("\)" })
    {
        texts.push_back(std::string(R"({"name": )") + string + R"(, "category": "Pad"})");
        texts.push_back(std::string(R"({"name": "T", "category": "Pad", "description": )") + string + R"(, "tags": [)"
                        + string + "]}");
        texts.push_back(std::string(R"({"favourites": [)") + string + "]}");
    }

    for (const char* object : { R"({"": 1})",
                                R"({"a": 1, "a": 2})",
                                R"({"a": 1, "b": 2, "a": "x"})",
                                R"({"a": 0.1, "a": 0.10000000000000002})",
                                R"({"a": 1, "a": 1.0})",
                                R"({"a": [1], "a": [1]})",
                                R"({"\u0061": 1, "a": 2})",
                                "{\"\xC3\xA9\": 1, \"\\u00e9\": 2}",
                                R"({'a': 1})",
                                R"({a: 1})",
                                R"({"a" 1})",
                                R"({"a": 1,})",
                                R"({,})",
                                R"({"a": 1 "b": 2})",
                                R"([1,])",
                                R"([,])",
                                R"([1 2])",
                                R"([])",
                                R"([[[]], {}])",
                                R"([1,)",
                                R"({"a": )" })
        texts.push_back(std::string(R"({"name": "O", "category": "Pad", "params": )") + object + "}");

    for (const char* root :
         { "", "   ", "{} trailing", "[] ]", "5", "\"x\"", "null", "\t\r\n\f\v{}", "\xC2\xA0{}", "{\xE2\x80\xA8}",
           "{\xE3\x80\x80}", "\xEF\xBB\xBF{}", R"({"favourites": ["a"]} -)", R"({"a": 1}})" })
        texts.push_back(root);

    for (const char* preset :
         { R"({"name": 42, "category": "pad"})", R"({"name": true, "category": "Pad"})",
           R"({"name": 1.5, "category": "Pad"})", R"({"name": [1], "category": "Pad"})",
           R"({"name": {}, "category": "Pad"})", R"({"name": "A", "name": "B", "category": "Pad", "category": "Bass"})",
           R"({"name": "A", "category": "Piano", "params": {"lfo_retrig": true, "mode": false,
               "big": 12345678901234, "s": "1", "n": null, "mode": 2}})",
           R"({"name": "A", "category": "Pad", "tags": ["a", 1, null, "b", ["c"]], "tags": "x"})",
           R"({"favourites": ["user/A", 5, null, true, 1.5, [1], {"x": 1}, "factory/B"]})",
           R"({"favourites": "user/A"})", R"(["favourites"])", R"({"favourites": ["a"], "favourites": ["b"]})" })
        texts.push_back(preset);
    return texts;
}

// Each text as a preset file and as favourites.json: what the library lists and stars is what it
// did when the framework read the files.
TEST(JsonParser, ReadsTrickyFilesAsTheFrameworkDid)
{
    testing::TemporaryLibrary temp;
    for (const auto& bytes : trickyTexts())
    {
        const auto text = juce::String::createStringFromData(bytes.data(), static_cast<int>(bytes.size()));
        expectReadAlike(text, bytes);

        temp.write("Presets/x.tesselpreset", bytes);
        temp.write("favourites.json", bytes);
        temp.library.rescanUserPresets();
        temp.library.loadFavourites();
        auto before = parsePreset(juce::JSON::parse(text));
        if (before)
            before->isUser = true;
        EXPECT_EQ(presetText(temp.library.userPresets.empty() ? nullptr : &temp.library.userPresets.front()),
                  presetText(before))
            << bytes;
        EXPECT_EQ(withoutAddresses(temp.library.favourites), frameworkFavourites(juce::JSON::parse(text))) << bytes;
    }
}

std::string mutated(std::string text, std::mt19937& random)
{
    // Structure, number and escape characters, words, and characters beyond ASCII.
    static const std::vector<std::vector<std::string>> groups {
        { "{", "}", "[", "]", "\"", "'", ":", ",", " ", "\t", "\r\n" },
        { "-", ".", "e", "E", "+", "0", "1", "9", "\\", "\\u", "\\uD83D", "u" },
        { "t", "f", "n", "null", "true", "x" },
        { "\xC3\xA9", "\xF0\x9F\x98\x80", "\xC2\xA0" },
    };
    const auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const auto piece = [&] {
        const auto& group = groups[below(groups.size())];
        return group[below(group.size())];
    };
    for (auto edits = 1 + below(3); edits > 0; --edits)
    {
        const auto at = below(text.size() + 1);
        switch (below(8))
        {
            case 0: text.resize(at); break;
            case 1:
            case 2: text.erase(at, 1 + below(3)); break;
            case 3:
            case 4: text.replace(at, 1, piece()); break;
            default: text.insert(at, piece()); break;
        }
    }
    return text;
}

// The factory document as authored, each of its presets as a user file of ours writes it, the
// tricky texts, and thousands of random edits of them all, cut or broken anywhere.
TEST(JsonParser, ReadsTheFactoryBankAndEditsOfItAsTheFrameworkDoes)
{
    const auto document = juce::File(CORVANE_FACTORY_DOCUMENT).loadFileAsString();
    expectReadAlike(document, "the factory document");
    PresetLibrary bank { juce::File() };
    bank.loadFactoryPresets();
    ASSERT_EQ(bank.factoryPresets.size(), 156u);
    const auto root = parseJson(document, roomy);
    const auto* presets = jsonProperty(root, "presets").getArray();
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->size(), 156);
    for (int i = 0; i < presets->size(); ++i)
        EXPECT_EQ(presetText(parsePreset((*presets)[i])), presetText(&bank.factoryPresets[static_cast<size_t>(i)]));

    std::vector<std::string> seeds = trickyTexts();
    for (const auto& line : juce::StringArray::fromLines(document))
        if (line.startsWith("  {"))
            seeds.push_back(line.trimCharactersAtEnd(",").toStdString());
    for (const auto& preset : bank.factoryPresets)
        seeds.push_back(toJsonText(presetToJson(preset)));
    ASSERT_GT(seeds.size(), 156u * 2);

    std::mt19937 random(20240611);
    for (const auto& seed : seeds)
    {
        for (int variant = 0; variant < 12; ++variant)
        {
            const auto bytes = mutated(seed, random);
            const auto text = juce::String::createStringFromData(bytes.data(), static_cast<int>(bytes.size()));
            if (frameworkCanRead(text))
                expectReadAlike(text, bytes);
        }
    }
}

// The framework's number reader overflows its int on an exponent of ten digits or more, so those
// cannot be compared with it: each reads as the infinity or zero its size means, and the digits
// after it are consumed with it, while nine digits still read as the framework reads them. After
// the minus sign a second sign counts as the number's first digit, and the framework's number
// reader then takes it as the sign of what follows: the exponent is bounded behind it too.
TEST(JsonParser, ExponentsBeyondAnIntReadAsTheEndsOfTheRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* number;
        double value;
    } cases[] {
        { "1e9999999999", inf },
        { "-2.5E+18446744073709551617", -inf },
        { "1e-9999999999", 0.0 },
        { "-7.5e-00000000000000000000000000099999999999", -0.0 },
        { "1.5e00000000000000000000000000000000000003", 1500.0 },
        { "4e000000310", inf },
        { "4e-999999999", 0.0 },
        { "--1e4294967297", inf },
        { "-+1e4294967297", -inf },
        { "- -1e4294967297", inf },
        { "-\t+2.5E+99999999999", -inf },
        { "--1e-4294967297", 0.0 },
        { "-+1e-4294967297", -0.0 },
        { "- -7.5e-0000000000099999999999", 0.0 },
        { "-+.5e-99999999999", -0.0 },
        { "--1.5e00000000000000000000000000000000000003", 1500.0 },
        { "-+4e000000310", -inf },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.number);
        const auto read = parseJson(juce::String("[") + c.number + ", 7]", roomy);
        ASSERT_TRUE(read.isArray());
        ASSERT_EQ(read.size(), 2);
        EXPECT_TRUE(read[0].isDouble());
        const double value = read[0];
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        EXPECT_EQ(static_cast<int>(read[1]), 7);
    }
}
} // namespace
} // namespace corvane
