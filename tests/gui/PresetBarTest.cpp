/*
 * Tests the preset bar against the shared test processor: the name, category tag, colour and
 * edited dot it shows, where it draws them, and how presses become a step or an open. The fixture
 * builds the bar at 330 by 28, counts its open callback, records its step values, and points the
 * processor's preset-state callback at the bar's refresh, so processor updates reach it. State is
 * set either by writing the processor's current key and dirty flag and refreshing, or by applying
 * a preset or changing a parameter. Drawing is checked by painting through a recording renderer
 * and keeping only the fills of one colour and kind.
 */
#include "gui/PresetBar.h"

#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// Every test expects the name's glyphs in this first palette accent, whatever the category.
const juce::Colour accent = toColour(palette.accents[0]);
// Pad is the category of the fresh instance's preset, so its tag and dot use this colour; keys
// with no matching preset show in the dim colour.
const juce::Colour padColour(0xffb48bff);
const juce::Colour dimColour(0xffa3b0bc);

struct PresetBarTest : ::testing::Test
{
    ProcessorFixture fixture;
    ThemeSource theme;
    std::vector<int> steps;
    int opens = 0;
    // Members are built in declaration order, so the fixture and theme exist before the bar takes
    // them.
    PresetBar bar { *fixture.processor, theme, [this] { ++opens; }, [this](int s) { steps.push_back(s); } };

    PresetBarTest()
    {
        bar.setSize(330, 28);
        // Without this hook the bar would never hear of dirty-flag or key changes made inside the
        // processor.
        fixture->presetStateCallback = [this] { bar.refresh(); };
    }

    // The destructor body runs before the members are destroyed, so the processor drops the
    // callback while the bar it refreshes still exists.
    ~PresetBarTest() override { fixture->presetStateCallback = nullptr; }

    // What the bar draws in one colour, operation by operation.
    std::vector<RecordingRenderer::Op> opsIn(juce::Colour c, RecordingRenderer::Kind kind)
    {
        // The bar is repainted on every call, so the fills always match its latest refresh.
        return paintRecorded(bar, true)->withColour(c, kind);
    }

    // Both values are written straight into the processor, then one refresh makes the bar read
    // them together.
    void setKey(const std::string& key, bool dirty)
    {
        fixture->currentPresetKey.store(key);
        fixture->presetDirty = dirty;
        bar.refresh();
    }
};
} // namespace

TEST_F(PresetBarTest, AFreshInstanceShowsHiveClassicTaggedPadWithoutTheEditedDot)
{
    EXPECT_EQ(bar.shownName(), "Hive Classic");
    EXPECT_EQ(bar.shownCategory(), "PAD");
    EXPECT_EQ(toColour(bar.shownColour()), padColour);
    EXPECT_FALSE(bar.showsDirty());
    EXPECT_TRUE(opsIn(padColour, RecordingRenderer::Kind::Path).empty()) << "no dot";
    EXPECT_FALSE(opsIn(padColour, RecordingRenderer::Kind::Glyph).empty()) << "the tag";
    EXPECT_EQ(bar.getTitle(), "Preset");
}

TEST_F(PresetBarTest, AnEditShowsTheDotAfterTheNameOnceTheUpdateRunsAndApplyingAPresetClearsIt)
{
    fixture.setPlain("cutoff", 900.0f);
    EXPECT_FALSE(bar.showsDirty()) << "the processor tells the bar through its asynchronous update";
    // The edit only reaches the bar once queued messages are delivered.
    corvane::testing::pumpMessages();
    ASSERT_TRUE(bar.showsDirty());

    const auto dots = opsIn(padColour, RecordingRenderer::Kind::Path);
    ASSERT_EQ(dots.size(), 1u);
    // The dot's x follows the layout: a left inset of 14, the tag's width, a gap of 10, the name's
    // width, then 8 more to the dot's centre; it is 6 wide and centred at y 14, half the bar's
    // height.
    const float nameEnd = 14.0f + textWidth(font(9.0f, Face::Bold), "PAD") + 10.0f
                        + textWidth(font(12.0f, Face::Bold), "Hive Classic");
    EXPECT_NEAR(dots[0].bounds.getCentreX(), nameEnd + 8.0f, 0.01f);
    EXPECT_NEAR(dots[0].bounds.getCentreY(), 14.0f, 0.01f);
    EXPECT_NEAR(dots[0].bounds.getWidth(), 6.0f, 0.01f);

    // Applying a preset clears the flag at once; no message pumping is needed.
    fixture->applyPreset(*fixture->presetLibrary.findByKey("factory/Hive Classic"));
    EXPECT_FALSE(bar.showsDirty());
    EXPECT_TRUE(opsIn(padColour, RecordingRenderer::Kind::Path).empty());
}

TEST_F(PresetBarTest, KeysWithoutAPresetShowTheirNameUntaggedInTheDimColour)
{
    // An empty key shows Init; a key with a known prefix keeps everything after its first slash; a
    // key with no slash shows as it is.
    const struct
    {
        std::string key;
        const char* shown;
    } cases[] {
        { "", "Init" },
        { "user/Gone Pad", "Gone Pad" },
        { "factory/No Such/Preset", "No Such/Preset" },
        { "loose name", "loose name" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        setKey(c.key, true);
        EXPECT_EQ(bar.shownName(), juce::String(c.shown));
        EXPECT_TRUE(bar.shownCategory().isEmpty());
        EXPECT_EQ(toColour(bar.shownColour()), dimColour);
        EXPECT_EQ(opsIn(dimColour, RecordingRenderer::Kind::Path).size(), 1u) << "the dot in the dim colour";
        // With no tag to draw, the name takes the tag's starting x of 14.
        EXPECT_NEAR(opsIn(accent, RecordingRenderer::Kind::Glyph).front().bounds.getX(), 14.0f, 1.0f)
            << "the name starts where the tag would";
    }
}

TEST_F(PresetBarTest, AUserPresetWhoseFileWentShowsItsBareNameAfterTheRescan)
{
    Preset mine;
    mine.name = "Night Glass";
    mine.category = presets::Category::glass;
    mine.isUser = true;
    ASSERT_TRUE(fixture->presetLibrary.saveUserPreset(mine));
    setKey("user/Night Glass", false);
    EXPECT_EQ(bar.shownCategory(), "GLASS");

    // Once the file is gone and the library rescanned, the key no longer resolves, so only the
    // name taken from the key remains, untagged.
    fixture->presetLibrary.userPresetFile("Night Glass").deleteFile();
    fixture->presetLibrary.rescanUserPresets();
    bar.refresh();
    EXPECT_EQ(bar.shownName(), "Night Glass");
    EXPECT_TRUE(bar.shownCategory().isEmpty());
}

TEST_F(PresetBarTest, TheNameKeepsTheAccentColourInEveryCategory)
{
    std::set<presets::Category> seen;
    for (const auto& preset : fixture->presetLibrary.factoryPresets)
    {
        // The set keeps the first factory preset of each category, so each category is tested
        // once.
        if (!seen.insert(preset.category).second)
            continue;
        fixture->applyPreset(preset);
        const auto name = opsIn(accent, RecordingRenderer::Kind::Glyph);
        ASSERT_FALSE(name.empty()) << preset.name;
        const auto tag = opsIn(toColour(categoryColour(static_cast<int>(preset.category))),
                               RecordingRenderer::Kind::Glyph);
        ASSERT_FALSE(tag.empty()) << preset.name;
        EXPECT_LT(tag.back().bounds.getX(), name.front().bounds.getX()) << preset.name;
    }
}

// Both arrow boxes are h wide at the right end, 2 pixels apart: 272..300 and 302..330.
TEST_F(PresetBarTest, ClicksStepOnTheArrowsAndOpenTheBrowserAnywhereElse)
{
    const struct
    {
        float x, y;
        juce::ModifierKeys mods;
        int step; // 0: opens, 9: nothing
    } cases[] {
        { 10.0f, 14.0f, leftButton(), 0 },   { 271.9f, 14.0f, leftButton(), 0 },  { 272.0f, 14.0f, leftButton(), -1 },
        { 299.9f, 1.0f, leftButton(), -1 },  { 300.0f, 14.0f, leftButton(), 0 },  { 301.0f, 14.0f, leftButton(), 0 },
        { 302.0f, 27.9f, leftButton(), 1 },  { 329.9f, 0.0f, leftButton(), 1 },   { 305.0f, 28.0f, leftButton(), 0 },
        { 305.0f, 14.0f, rightButton(), 9 }, { 100.0f, 14.0f, rightButton(), 9 },
    };
    // x 300 and 301 fall in the gap between the boxes and open; y 28 lies below the 28-high arrows
    // and opens too; right presses do nothing anywhere.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        steps.clear();
        opens = 0;
        bar.mouseDown(mouseEvent(bar, { c.x, c.y }, c.mods));
        EXPECT_EQ(opens, c.step == 0 ? 1 : 0);
        EXPECT_EQ(steps, (c.step == 1 || c.step == -1) ? std::vector<int> { c.step } : std::vector<int> {});
    }

    // Both presses run with no callbacks set; the bar must simply do nothing.
    bar.onOpen = nullptr;
    bar.onStep = nullptr;
    bar.mouseDown(mouseEvent(bar, { 10.0f, 14.0f }, leftButton()));
    bar.mouseDown(mouseEvent(bar, { 310.0f, 14.0f }, leftButton()));
}

TEST_F(PresetBarTest, ALongNameIsCutBeforeTheArrowsAndItsDotStopsThere)
{
    fixture->currentPresetKey.store("user/An Extremely Long Preset Name That Cannot Possibly Fit Here");
    for (const bool dirty : { false, true })
    {
        SCOPED_TRACE(dirty);
        fixture->presetDirty = dirty;
        bar.refresh();
        // Without the dot the name may run to 266; with it the box ends at 252, leaving room for a
        // dot centred 8 pixels further on, at 260.
        const float boxEnd = dirty ? 252.0f : 266.0f;
        const auto glyphs = opsIn(accent, RecordingRenderer::Kind::Glyph);
        ASSERT_FALSE(glyphs.empty());
        EXPECT_LT(glyphs.back().bounds.getX(), boxEnd);
        EXPECT_GT(glyphs.back().bounds.getX(), boxEnd - 20.0f) << "filled up to the end of its box";
        // This key names no preset, so its dot is drawn in the dim colour.
        const auto dots = opsIn(dimColour, RecordingRenderer::Kind::Path);
        ASSERT_EQ(dots.size(), dirty ? 1u : 0u);
        if (dirty)
        {
            EXPECT_NEAR(dots[0].bounds.getCentreX(), 260.0f, 0.01f);
        }
    }
    const auto image = paintComponent(bar);
    // Columns 266 to 271, rows 4 to 23: no pixel there may come within 40 of the accent.
    EXPECT_GT(closestDistance(image, { 266, 4, 6, 20 }, accent), 40) << "nothing of the name beyond its box";
}
