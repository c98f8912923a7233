/*
 * Checks how a section frame paints its heading and how it passes clicks on. The title tab's
 * geometry is measured from the operations a recording renderer captures, while the badge, title
 * and background colours are read back from pixels of the painted image. A frame and a navigation
 * tile too small for their insets must paint no glyphs and nothing of negative width.
 */
#include "gui/widgets/SectionFrame.h"
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "gui/widgets/NavTile.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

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
    // The tab is picked out as the one path filled with whiteAt(0x47), so a second path in that
    // colour would fail the size check before any geometry is read.
    const auto tabs = renderer.withColour(whiteAt(0x47), RecordingRenderer::Kind::Path);
    ASSERT_EQ(tabs.size(), 1u);
    const float tw = textWidth(font(11.5f, Face::Bold), "FILTER");
    EXPECT_GT(tw, 20.0f);
    EXPECT_FLOAT_EQ(tabs[0].bounds.getX(), 4.0f);
    // The tab starts 4 px in and ends 40 px plus the title's measured width, so a title 40 px wide
    // would put its right edge at 80.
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
    // Row 90 of the 100 px frame is compared with the vertical gradient between those two colours,
    // spread from y 0 to y 100.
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

TEST(SectionFrame, FramesAndTilesNarrowerThanTheirInsetsPaintWithoutTitles)
{
    ThemeSource theme;
    SectionFrame frame(theme);
    frame.setHeading("FILTER", Role::Filter);
    NavTile tile("FILTER", "LP 24", theme, Role::Filter, nullptr);
    // Both widgets are handled through their Component base, so one loop sizes, paints and checks
    // each at 20 x 8.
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
