#include "gui/widgets/SectionFrame.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "gui/widgets/NavTile.h"
#include "gui/widgets/PillButton.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// Counts the repaints a component asks for: JUCE tells a component's cached image about every one.
struct RepaintCounter : juce::CachedComponentImage
{
    int count = 0;
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, true; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count, true; }
    void releaseResources() override {}
};

RepaintCounter& countRepaints(juce::Component& c)
{
    auto counter = std::make_unique<RepaintCounter>();
    auto& ref = *counter;
    c.setVisible(true);
    c.setCachedComponentImage(counter.release());
    return ref;
}

Rgb plainText(const Palette& p)
{
    return p.text;
}
} // namespace

TEST(SectionFrame, TitleTabFitsTheTitleAndBadgeShowsTheRole)
{
    ThemeSource theme;
    SectionFrame frame(theme);
    frame.setHeading("FILTER", Role::Filter);
    frame.setSize(312, 120);

    juce::Image image(juce::Image::ARGB, 312, 120, true);
    RecordingRenderer renderer(image);
    {
        juce::Graphics g(renderer);
        frame.paint(g);
    }
    const auto tabs = renderer.withColour(whiteAt(0x47), RecordingRenderer::Kind::Path);
    ASSERT_EQ(tabs.size(), 1u);
    const float tw = textWidth(font(11.5f, Face::Bold), "FILTER");
    EXPECT_GT(tw, 20.0f);
    EXPECT_FLOAT_EQ(tabs[0].bounds.getX(), 4.0f);
    EXPECT_NEAR(tabs[0].bounds.getRight(), 40.0f + tw, 1e-3f);

    EXPECT_TRUE(coloursNear(image.getPixelAt(13, 12), toColour(accentColour(Role::Filter))));
    EXPECT_TRUE(coloursNear(image.getPixelAt(9, 8), juce::Colour(0xff1a222a)));
    EXPECT_LE(closestDistance(image, { 26, 6, 60, 16 }, juce::Colour(0xff1a242e)), 8) << "dark title on grey";
}

TEST(SectionFrame, DarkPerformFrameHasALightTitleAndBadge)
{
    ThemeSource theme;
    SectionFrame frame(theme);
    frame.setHeading("PERFORM", Role::Perform);
    frame.dark = true;
    frame.setSize(300, 100);
    const auto image = paintComponent(frame);
    EXPECT_TRUE(coloursNear(image.getPixelAt(13, 12), juce::Colour(0xffe8eef3)));
    EXPECT_LE(closestDistance(image, { 26, 6, 80, 16 }, juce::Colour(0xffe8eef3)), 8);
    EXPECT_TRUE(coloursNear(image.getPixelAt(150, 90),
                            gradientAt(juce::Colour(0xff2c3339), juce::Colour(0xff1b2024), 0.0f, 100.0f, 90)));
}

TEST(SectionFrame, LetsClicksThroughToItsChildren)
{
    ThemeSource theme;
    SectionFrame frame(theme);
    bool self = true;
    bool children = false;
    frame.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);
}

TEST(NavTile, SelectedTileIsOutlinedAndLitInItsAccent)
{
    ThemeSource theme;
    NavTile tile("FILTER", "LP 24  ·  1.80 kHz", theme, Role::Filter, nullptr);
    tile.setSize(150, 50);
    const auto accent = toColour(accentColour(Role::Filter));
    const struct
    {
        bool selected;
        float t;
        juce::Colour outline, dot;
    } cases[] {
        { true, 0.1f, accent, accent },
        { false, 0.0f, juce::Colour(), juce::Colour() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.selected);
        tile.setSelected(c.selected);
        const auto image = paintComponent(tile);
        const auto body = [&](int y) {
            return gradientAt(toColour(lighten({ 0x2a, 0x30, 0x36 }, c.t)),
                              toColour(lighten({ 0x15, 0x19, 0x1d }, c.t)), 0.0f, 50.0f, y);
        };
        EXPECT_TRUE(coloursNear(image.getPixelAt(146, 25), body(25)));
        const auto outline = c.selected ? c.outline : body(25).overlaidWith(blackAt(0xcc));
        EXPECT_TRUE(coloursNear(image.getPixelAt(149, 25), outline));
        const auto column = body(25).overlaidWith(blackAt(0x59));
        EXPECT_TRUE(coloursNear(image.getPixelAt(12, 25), c.selected ? c.dot : column));
        EXPECT_TRUE(coloursNear(image.getPixelAt(3, 25), column)) << "outside the dot's glow";
    }
}

TEST(NavTile, SummaryRepaintsOnlyWhenItChangesAndSelectionAlways)
{
    ThemeSource theme;
    NavTile tile("LFO", "", theme, Role::Lfo, nullptr);
    tile.setSize(150, 50);
    auto& repaints = countRepaints(tile);
    repaints.count = 0;

    tile.setSummary("SINE");
    tile.setSummary("SINE");
    EXPECT_EQ(repaints.count, 1);
    tile.setSelected(false);
    tile.setSelected(false);
    EXPECT_EQ(repaints.count, 3);
}

TEST(ClickableWidgets, ActOnALeftPressOnlyAndToleratesNoCallback)
{
    ThemeSource theme;
    int clicks = 0;
    NavTile tile("OSC 1", "", theme, Role::Osc, [&] { ++clicks; });
    PillButton pill("INIT", theme, plainText, [&] { ++clicks; });
    NavTile silentTile("OSC 2", "", theme, Role::Osc, nullptr);
    PillButton silentPill("RENAME", theme, plainText, nullptr);
    for (juce::Component* c :
         { static_cast<juce::Component*>(&tile), static_cast<juce::Component*>(&pill),
           static_cast<juce::Component*>(&silentTile), static_cast<juce::Component*>(&silentPill) })
    {
        c->setSize(100, 30);
        c->mouseDown(mouseEvent(*c, { 5.0f, 5.0f }, rightButton()));
        c->mouseDown(mouseEvent(*c, { 5.0f, 5.0f }, juce::ModifierKeys(juce::ModifierKeys::middleButtonModifier)));
        c->mouseDown(mouseEvent(*c, { 5.0f, 5.0f }, leftButton()));
    }
    EXPECT_EQ(clicks, 2);
}

TEST(PillButton, PreferredWidthIsTheSemiBoldLabelPlusTwentyRoundedUp)
{
    ThemeSource theme;
    PillButton empty("", theme, plainText, nullptr);
    EXPECT_EQ(empty.getPreferredWidth(), 20.0f);

    PillButton presets("PRESETS", theme, plainText, nullptr);
    const float width = presets.getPreferredWidth();
    EXPECT_EQ(width, std::ceil(width));
    EXPECT_GE(width, textWidth(font(11.0f, Face::SemiBold), "PRESETS") + 20.0f);
    EXPECT_LT(width, textWidth(font(11.0f, Face::SemiBold), "PRESETS") + 21.0f);
    EXPECT_LT(width, PillButton("PRESETS", theme, plainText, nullptr).getPreferredWidth() + 1.0f);
    EXPECT_GT(textWidth(font(11.0f, Face::Bold), "PRESETS"), textWidth(font(11.0f, Face::SemiBold), "PRESETS"))
        << "measured in SemiBold, not in the Bold the label is drawn in";
}

TEST(PillButton, PaintsTheGreyBodyAndTheLabelInThePickedColour)
{
    ThemeSource theme;
    bool open = false;
    PillButton pill(
        "PRESETS", theme, [&](const Palette& p) { return open ? p.accents[0] : p.text; }, nullptr);
    pill.setSize(80, 24);
    auto& repaints = countRepaints(pill);

    auto image = paintComponent(pill);
    EXPECT_TRUE(coloursNear(image.getPixelAt(3, 12),
                            gradientAt(juce::Colour(0xff5b656e), juce::Colour(0xff3a4249), 0.0f, 24.0f, 12)));
    EXPECT_LE(closestDistance(image, { 10, 4, 60, 16 }, juce::Colour(0xffe8eef3)), 8);

    open = true;
    image = paintComponent(pill);
    EXPECT_LE(closestDistance(image, { 10, 4, 60, 16 }, juce::Colour(0xff4fd2ff)), 8);

    repaints.count = 0;
    pill.setText("PRESETS");
    EXPECT_EQ(repaints.count, 1) << "setText repaints every time";
    EXPECT_EQ(pill.getTitle(), "PRESETS");
}

TEST(SectionFrame, FramesAndTilesNarrowerThanTheirInsetsPaintWithoutTitles)
{
    ThemeSource theme;
    SectionFrame frame(theme);
    frame.setHeading("FILTER", Role::Filter);
    NavTile tile("FILTER", "LP 24", theme, Role::Filter, nullptr);
    for (juce::Component* c : { static_cast<juce::Component*>(&frame), static_cast<juce::Component*>(&tile) })
    {
        c->setSize(20, 8);
        juce::Image image(juce::Image::ARGB, 20, 8, true);
        RecordingRenderer renderer(image);
        juce::Graphics g(renderer);
        c->paint(g);
        for (const auto& op : renderer.ops)
        {
            EXPECT_NE(op.kind, RecordingRenderer::Kind::Glyph) << "a title area of negative width shows nothing";
            EXPECT_GE(op.bounds.getWidth(), 0.0f);
        }
    }
}
