/*
 * Exercises PresetList, a scrolling list of preset rows, by calling its size, wheel, press and
 * paint handlers directly and reading back the scroll offset, the selection and the callbacks it
 * fires. The fixture gives it 20 presets, a 406 by 372 size, and callbacks that log "select n" or
 * "star n" into calls. The expected numbers follow one geometry that the cases bear out. Rows come
 * every 26 px, and a 6 px inset at the top and bottom leaves a 360 px view. Each row has a 24 px
 * box, with the star column at x 374 to 398.
 */
#include "gui/browser/PresetList.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using Kind = RecordingRenderer::Kind;

Preset makePreset(std::string name, presets::Category category, std::vector<std::string> tags, bool isUser)
{
    Preset p;
    p.name = std::move(name);
    p.category = category;
    p.tags = std::move(tags);
    p.isUser = isUser;
    return p;
}

struct PresetListTest : ::testing::Test
{
    ThemeSource theme;
    corvane::testing::TemporaryLibrary temp;
    std::vector<Preset> presets;
    // Declared after theme and temp because it is built from them, and members initialise in
    // declaration order; moved above them, it would be built from objects not yet constructed.
    PresetList list { theme, temp.library };
    std::vector<std::string> calls;

    PresetListTest()
    {
        // Categories cycle through i % 13, so row 4 has category 4, and odd rows are user presets,
        // which makes "Row 1" a user preset in the paint test.
        for (int i = 0; i < 20; ++i)
            presets.push_back(makePreset("Row " + std::to_string(i), static_cast<presets::Category>(i % 13),
                                         { "warm", "wide", "init" }, i % 2 == 1));
        list.setSize(406, 372);
        list.onSelect = [this](int row) { calls.push_back("select " + std::to_string(row)); };
        list.onToggleFavourite = [this](int row) { calls.push_back("star " + std::to_string(row)); };
    }

    // Returns pointers into presets, so presets must not grow or be reassigned while the list
    // holds them.
    std::vector<const Preset*> rows(size_t n)
    {
        std::vector<const Preset*> r;
        for (size_t i = 0; i < n; ++i)
            r.push_back(&presets[i]);
        return r;
    }

    void press(float x, float y, juce::ModifierKeys mods = leftButton())
    {
        list.mouseDown(mouseEvent(list, { x, y }, mods));
    }

    void wheel(float deltaY, bool smooth)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isSmooth = smooth;
        // Wheel events land at (100, 100) with no modifiers, so only deltaY and isSmooth decide
        // the scroll.
        list.mouseWheelMove(mouseEvent(list, { 100.0f, 100.0f }, {}), details);
    }
};
} // namespace

TEST_F(PresetListTest, SetItemsScrollsTheSelectedRowJustIntoView)
{
    struct Case
    {
        float startOffset;
        int selected;
        float expected;
    };
    const Case cases[] {
        { 0.0f, 15, 56.0f },   // below: to the bottom, 26 x 16 - 360
        { 160.0f, 2, 52.0f },  // above: to the top
        { 40.0f, 5, 40.0f },   // already in view
        { 0.0f, 19, 160.0f },  // the last row: the end of the range
        { 100.0f, -1, 100.0f } // no selection: the offset stays
    };
    for (const auto& c : cases)
    {
        // Selecting row 0 scrolls back to the top, so every case starts from offset 0 before the
        // wheel moves it.
        list.setItems(rows(20), 0);
        // A stepped unit moves 78 px and a negative delta scrolls down, so -160 / 78 lands exactly
        // on 160.
        wheel(-c.startOffset / 78.0f, false);
        ASSERT_FLOAT_EQ(list.getScrollOffset(), c.startOffset);
        // Worked cases: row 15 ends at 16 x 26 = 416, giving 416 - 360 = 56. Row 2 starts at 52.
        // Row 5 spans 130 to 156, inside the 40 to 400 view, so 40 stays. Row 19 ends at 520,
        // giving 160, the maximum.
        list.setItems(rows(20), c.selected);
        EXPECT_FLOAT_EQ(list.getScrollOffset(), c.expected) << c.selected;
        EXPECT_EQ(list.getSelectedRow(), c.selected);
    }

    // Fewer rows pull the offset back inside the new range.
    list.setItems(rows(15), -1);
    // Fifteen rows make 390 px, so the maximum falls to 30 and the earlier offset of 100 is
    // clamped to it.
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 26.0f * 15 - 360.0f);
}

TEST_F(PresetListTest, TheWheelStaysBetweenTheTopAndTheLastRow)
{
    list.setItems(rows(20), 3);
    // -10 stepped units ask for 780 px down and stop at 160. The next steps run 160 - 30 = 130,
    // then 130 - 39 = 91, and 10 units up stop at 0.
    wheel(-10.0f, false);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 160.0f) << "maxScroll = 520 - 360";
    wheel(0.1f, true);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 130.0f) << "smooth wheels move 300 px per unit";
    wheel(0.5f, false);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 91.0f) << "stepped wheels move 78 px per unit";
    wheel(10.0f, false);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 0.0f);
    EXPECT_EQ(list.getSelectedRow(), 3);

    list.setItems(rows(5), -1);
    wheel(-1.0f, false);
    // Five rows take 130 px, less than the 360 px view, so the maximum offset is 0.
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 0.0f) << "a short list does not scroll";
}

TEST_F(PresetListTest, AResizeForgetsTheScrollPosition)
{
    list.setItems(rows(20), -1);
    wheel(-1.0f, false);
    list.setSize(406, 300);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 0.0f);

    list.setItems(rows(20), 15);
    // Back at 372 px, the offset is again 56, with row 15's bottom on the view's bottom, the same
    // value setItems gives at this height.
    list.setSize(406, 372);
    EXPECT_FLOAT_EQ(list.getScrollOffset(), 56.0f) << "the selection stays at the bottom";
}

TEST_F(PresetListTest, PressesSelectARowOrToggleItsStar)
{
    list.setItems(rows(20), -1);
    wheel(-0.5f, false); // 39 px down: row 1 starts at y -7
    struct Case
    {
        float x, y;
        const char* expected; // empty: nothing
    };
    // Row 15 starts at 15 x 26 - 39 + 6 = 357, so 365.9 falls inside it. The star only counts
    // inside a row's box, so x 374 at y 18, in the gap, still selects.
    const Case cases[] {
        { 100.0f, 5.9f, "" }, // above the list's inset, though row 1 shows there
        { 100.0f, 6.0f, "select 1" },  { 100.0f, 365.9f, "select 15" }, { 100.0f, 366.0f, "" }, // below the inset
        { 374.0f, 18.0f, "select 1" }, // row 1 box ends at 17: the gap below it selects
        { 374.0f, 20.0f, "star 2" },   // row 2 box 19..43, star column 374..398
        { 397.9f, 30.0f, "star 2" },   { 398.0f, 30.0f, "select 2" },   { 373.9f, 30.0f, "select 2" },
    };
    for (const auto& c : cases)
    {
        calls.clear();
        press(c.x, c.y);
        // An empty expected string means that no callback fired at all.
        EXPECT_EQ(calls, (c.expected[0] == 0 ? std::vector<std::string> {} : std::vector<std::string> { c.expected }))
            << c.x << ", " << c.y;
    }

    calls.clear();
    press(100.0f, 30.0f, rightButton());
    list.setItems({}, -1);
    press(100.0f, 30.0f);
    EXPECT_TRUE(calls.empty()) << "right presses and an empty list do nothing";
    // With onSelect cleared, the press on row 0 must return without calling it; nothing is
    // expected, so the test fails only if the press crashes.
    list.onSelect = nullptr;
    list.setItems(rows(3), -1);
    press(100.0f, 10.0f);
}

TEST(PresetListTags, UserFirstThenTheFirstTwoTags)
{
    struct Case
    {
        std::vector<std::string> tags;
        bool isUser;
        const char* expected;
    };
    const Case cases[] {
        { { "warm", "wide", "init" }, true, "user \xc2\xb7 warm \xc2\xb7 wide" },
        { { "warm", "wide", "init" }, false, "warm \xc2\xb7 wide" },
        { { "solo" }, false, "solo" },
        { {}, false, "" },
        { {}, true, "user" },
    };
    // "user" comes first for user presets, then at most the first two tags, all joined by the same
    // separator. The third tag never shows, and no tags with no user flag give an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(rowTagsText(makePreset("x", presets::Category::pad, c.tags, c.isUser)),
                  juce::String::fromUTF8(c.expected));
}

TEST_F(PresetListTest, PaintsOnlyTheVisibleRowsAndMarksFavourites)
{
    list.setItems(rows(20), 4);
    // Row 1 is a user preset, so its favourite key carries the user/ prefix; it is the one filled
    // star.
    temp.library.favourites.insert("user/Row 1");
    const auto recorded = paintRecorded(list);

    int swatches = 0;
    // Counts 6 by 6 rectangles, taken here as the per-row category swatches, so the count is the
    // number of rows painted.
    for (const auto& op : recorded->ops)
        if (op.kind == Kind::Rect && op.bounds.getWidth() == 6.0f && op.bounds.getHeight() == 6.0f)
            ++swatches;
    EXPECT_EQ(swatches, 15) << "thirteen visible rows and two more";

    EXPECT_EQ(recorded->withColour(toColour(palette.accents[0]), Kind::Glyph).size(), 1u) << "one filled star";
    // Fifteen rows are painted, but the last one's star is clipped away, so 1 filled and 13 hollow
    // make fourteen stars.
    EXPECT_EQ(recorded->withColour(toColour(palette.textDim, 153), Kind::Glyph).size(), 13u)
        << "hollow stars: the fifteenth row lies below the clip";
    // Row 4 has category 4, and its selection ring uses that category's colour at alpha 0x8c.
    EXPECT_EQ(recorded->withColour(toColour(categoryColour(4), 0x8c), Kind::Path).size(), 1u)
        << "the selected row's ring in its category colour";
}

TEST_F(PresetListTest, AnEmptyListSaysSo)
{
    list.setItems({}, -1);
    const auto recorded = paintRecorded(list);
    const auto text = recorded->withColour(toColour(palette.textDim), Kind::Glyph);
    // The expected count drops the spaces from the message, since no glyphs are recorded for them:
    // fifteen glyphs.
    EXPECT_EQ(text.size(), juce::String("Nopresetsmatch.").length());
    ASSERT_FALSE(text.empty());
    // The midpoint of the first and last glyphs' left edges approximates the text's centre, which
    // should sit near half of the 406 px width.
    const float mid = (text.front().bounds.getX() + text.back().bounds.getX()) / 2.0f;
    EXPECT_NEAR(mid, 203.0f, 40.0f) << "centred on the panel";
}
