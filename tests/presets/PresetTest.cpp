#include "presets/Preset.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
using presets::Category;
using testing::json;

TEST(ParsePreset, CategoryTextIsFoldedAndPianoMeansSynthPiano)
{
    struct Case
    {
        const char* category;
        std::optional<Category> expected;
    };
    const Case cases[] {
        { "\"piano\"", Category::synthPiano },
        { "\"Piano\"", Category::synthPiano },
        { "\"PIANO\"", Category::synthPiano },
        { "\"Synth piano\"", Category::synthPiano },
        { "\"synth PIANO\"", Category::synthPiano },
        { "\"pad\"", Category::pad },
        { "\"e-piano\"", Category::ePiano },
        { "\"PERCUSSION\"", Category::percussion },
        { "\" Pad\"", std::nullopt },
        { "\"Pads\"", std::nullopt },
        { "\"\"", std::nullopt },
        { "1", std::nullopt },
        { "null", std::nullopt },
        { "\"E Piano\"", std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto text = std::string(R"({"name": "X", "category": )") + c.category + "}";
        const auto preset = parsePreset(json(text.c_str()));
        ASSERT_EQ(preset.has_value(), c.expected.has_value()) << c.category;
        if (preset)
        {
            EXPECT_EQ(preset->category, *c.expected) << c.category;
        }
    }
}

TEST(ParsePreset, NameIsTrimmedAndMustNotBeEmpty)
{
    struct Case
    {
        const char* name;
        const char* expected; // null: rejected
    };
    const Case cases[] {
        { R"("  Warm Lead  ")", "Warm Lead" },
        { R"("\tTabbed\n")", "Tabbed" },
        { "42", "42" },
        { R"("   ")", nullptr },
        { R"("")", nullptr },
        { "null", nullptr },
    };
    for (const auto& c : cases)
    {
        const auto text = std::string(R"({"category": "Pad", "name": )") + c.name + "}";
        const auto preset = parsePreset(json(text.c_str()));
        if (c.expected == nullptr)
        {
            EXPECT_FALSE(preset.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(preset.has_value()) << c.name;
        EXPECT_EQ(preset->name, c.expected);
    }
    EXPECT_FALSE(parsePreset(json(R"({"category": "Pad"})")).has_value());
}

TEST(ParsePreset, OnlyNumbersAndBooleansBecomeParameterValues)
{
    const auto preset = parsePreset(json(R"({"name": "P", "category": "Pad", "params": {
        "cutoff": "1200", "lfo_retrig": true, "mode": false, "not_a_parameter": 3, "res": null,
        "drive": [1], "sub": {"x": 1}, "master": -3.5, "big": 12345678901234}})"));
    ASSERT_TRUE(preset.has_value());
    const std::map<std::string, float> expected {
        { "big", 12345678901234.0f }, { "lfo_retrig", 1.0f }, { "master", -3.5f }, { "mode", 0.0f },
        { "not_a_parameter", 3.0f },
    };
    EXPECT_EQ(preset->params, expected);
}

TEST(ParsePreset, TagsKeepOnlyStringsInOrder)
{
    const auto withArray = parsePreset(json(R"({"name": "P", "category": "Pad", "tags": ["warm", 1, null, "wide"]})"));
    ASSERT_TRUE(withArray.has_value());
    EXPECT_EQ(withArray->tags, (std::vector<std::string> { "warm", "wide" }));

    const auto withString = parsePreset(json(R"({"name": "P", "category": "Pad", "tags": "warm"})"));
    ASSERT_TRUE(withString.has_value());
    EXPECT_TRUE(withString->tags.empty());
}

TEST(ParsePreset, MinimalObjectIsAcceptedAndOtherValuesAreRejected)
{
    const auto minimal = parsePreset(json(R"({"name": "Only", "category": "Bass"})"));
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->name, "Only");
    EXPECT_EQ(minimal->category, Category::bass);
    EXPECT_TRUE(minimal->tags.empty());
    EXPECT_TRUE(minimal->description.empty());
    EXPECT_TRUE(minimal->params.empty());
    EXPECT_FALSE(minimal->isUser);

    const auto described = parsePreset(json(R"({"name": "D", "category": "Pad", "description": "  spaced  "})"));
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ(described->description, "  spaced  ");

    EXPECT_FALSE(parsePreset(json(R"([{"name": "A", "category": "Pad"}])")).has_value());
    EXPECT_FALSE(parsePreset(juce::var("text")).has_value());
    EXPECT_FALSE(parsePreset(juce::var()).has_value());
}

TEST(PresetKey, PrefixFollowsTheUserFlag)
{
    Preset preset;
    preset.name = "Hive Classic";
    EXPECT_EQ(presetKey(preset), "factory/Hive Classic");
    preset.isUser = true;
    EXPECT_EQ(presetKey(preset), "user/Hive Classic");

    const Preset fresh;
    EXPECT_EQ(fresh.category, Category::pad);
    EXPECT_FALSE(fresh.isUser);
}

TEST(MakeSafeFileName, ReplacesForbiddenCharactersThenTrims)
{
    struct Case
    {
        std::string name;
        std::string expected;
    };
    const Case cases[] {
        { "a/b:c", "a-b-c" },
        { "  x?  ", "x-" },
        { "***", "---" },
        { "a\\b|c<d>e\"f", "a-b-c-d-e-f" },
        { "", "" },
        { "    ", "" },
        { "Caf\xC3\xA9 \xC3\x9C"
          "ber",
          "Caf\xC3\xA9 \xC3\x9C"
          "ber" },
        { "..", ".." },
        { "bad\xFF"
          "byte",
          "bad\xEF\xBF\xBD"
          "byte" },
        { "cut\xE2\x82", "cut\xEF\xBF\xBD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeSafeFileName(c.name), c.expected) << c.name;
}
} // namespace
} // namespace corvane
