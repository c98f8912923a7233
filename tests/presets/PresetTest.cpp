/*
 * Tests preset parsing from JSON values: which category texts map to which Category, how names are
 * trimmed and rejected, which parameter values, tags and descriptions survive, and how
 * out-of-range numbers round-trip through a rename. It also checks presetKey's prefix, a default
 * Preset's fields, and how makeSafeFileName replaces forbidden characters and bad UTF-8 before
 * trimming. Each table-driven case builds a small JSON text, parses it with testing::json, and
 * compares the optional result.
 */
#include "presets/Preset.h"
#include "presets/UserPresetEdits.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    // Letter case is folded, and both "piano" and "synth piano" map to synthPiano. A leading
    // space, a plural, an empty string, a non-string, and a space where "e-piano" has a hyphen are
    // all rejected.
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
    // Tabs and line feeds are trimmed like spaces. A number is taken as its text, "42". A name
    // that is blank after trimming, or null, is rejected.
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
    // A missing name is rejected just as an empty one is.
    EXPECT_FALSE(parsePreset(json(R"({"category": "Pad"})")).has_value());
}

TEST(ParsePreset, OnlyNumbersAndBooleansBecomeParameterValues)
{
    const auto preset = parsePreset(json(R"({"name": "P", "category": "Pad", "params": {
        "cutoff": "1200", "lfo_retrig": true, "mode": false, "not_a_parameter": 3, "res": null,
        "drive": [1], "sub": {"x": 1}, "master": -3.5, "big": 12345678901234}})"));
    ASSERT_TRUE(preset.has_value());
    // The string, null, array and object values are dropped, and true and false become 1 and 0.
    // Keys are not filtered by name, so "not_a_parameter" is kept. The large integer becomes its
    // nearest float.
    const std::map<std::string, float> expected {
        { "big", 12345678901234.0f }, { "lfo_retrig", 1.0f }, { "master", -3.5f }, { "mode", 0.0f },
        { "not_a_parameter", 3.0f },
    };
    EXPECT_EQ(preset->params, expected);
}

// A number beyond the float range reads as the largest float of its sign, which a rewrite stores
// as a number: an infinity was written as null, so a renamed preset lost the value and played the
// parameter's default.
TEST(ParsePreset, ValuesBeyondTheFloatRangeSurviveARewrite)
{
    constexpr float largest = std::numeric_limits<float>::max();
    testing::TemporaryLibrary temp;
    temp.write("Presets/Far.tesselpreset", R"({"name": "Far", "category": "Pad", "params": {
        "cutoff": 1e39, "master": -1e39, "glide": 1e400, "res": -1e400, "drive": 3.4e38, "sub": 0.25}})");
    temp.library.rescanUserPresets();
    ASSERT_EQ(temp.library.userPresets.size(), 1u);
    // 1e39 is above the float maximum of about 3.4028e38, and 1e400 overflows even a double to
    // infinity; both become the largest float of their sign. 3.4e38 lies in range and is kept.
    const std::map<std::string, float> expected {
        { "cutoff", largest },  { "drive", 3.4e38f }, { "glide", largest },
        { "master", -largest }, { "res", -largest },  { "sub", 0.25f },
    };
    EXPECT_EQ(temp.library.userPresets.front().params, expected);

    // The rename writes the preset anew, so the values are checked after it has passed through the
    // writer.
    ASSERT_TRUE(renameUserPreset(temp.library, temp.library.userPresets.front(), "Farther"));
    ASSERT_EQ(temp.library.userPresets.size(), 1u);
    EXPECT_EQ(temp.library.userPresets.front().name, "Farther");
    EXPECT_EQ(temp.library.userPresets.front().params, expected);
    // No value was written as null, so every parameter reads back as a number.
    EXPECT_EQ(temp.read("Presets/Farther.tesselpreset").find("null"), std::string::npos);

    // No text reads as NaN, but an object built in code may hold one: it stays NaN, of no sign.
    const auto built = json(R"({"name": "N", "category": "Pad", "params": {}})");
    built["params"].getDynamicObject()->setProperty("cutoff", std::numeric_limits<double>::quiet_NaN());
    const auto withNaN = parsePreset(built);
    ASSERT_TRUE(withNaN.has_value());
    EXPECT_TRUE(std::isnan(withNaN->params.at("cutoff")));
}

TEST(ParsePreset, TagsKeepOnlyStringsInOrder)
{
    // Non-string entries are dropped and the remaining strings keep their order.
    const auto withArray = parsePreset(json(R"({"name": "P", "category": "Pad", "tags": ["warm", 1, null, "wide"]})"));
    ASSERT_TRUE(withArray.has_value());
    EXPECT_EQ(withArray->tags, (std::vector<std::string> { "warm", "wide" }));

    // A single string in place of an array gives no tags at all.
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

    // Unlike the name, the description keeps its surrounding spaces.
    const auto described = parsePreset(json(R"({"name": "D", "category": "Pad", "description": "  spaced  "})"));
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ(described->description, "  spaced  ");

    // Only an object is accepted: an array holding a valid object, a string, and a void var are
    // all rejected.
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

    // A default Preset is a factory pad, so its key starts with "factory/".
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
    // Replacement happens before trimming, so in "  x?  " the '?' becomes a '-' that is kept and
    // only the spaces go. ".." passes unchanged because it holds no forbidden character. An
    // invalid byte, or a UTF-8 sequence cut off at the end, becomes one three-byte replacement
    // sequence.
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
