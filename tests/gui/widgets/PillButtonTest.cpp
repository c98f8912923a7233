/*
 * Checks the clickable widgets' mouse handling and the pill button's width and painting. NavTile
 * and PillButton fire their callback only on a left press and accept a null callback. The pill
 * measures its label in SemiBold to get a preferred width, and asks a palette-to-colour picker for
 * its label colour when it paints, so the colour can change without a setter.
 */
#include "gui/widgets/PillButton.h"
#include "gui/look/Typefaces.h"
#include "gui/widgets/NavTile.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
// Colour picker that always gives the palette's text colour.
Rgb plainText(const Palette& p)
{
    return p.text;
}
} // namespace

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
        // Right and middle presses are ignored, so each widget reacts at most once, to the left
        // press.
        c->mouseDown(mouseEvent(*c, { 5.0f, 5.0f }, rightButton()));
        c->mouseDown(mouseEvent(*c, { 5.0f, 5.0f }, juce::ModifierKeys(juce::ModifierKeys::middleButtonModifier)));
        c->mouseDown(mouseEvent(*c, { 5.0f, 5.0f }, leftButton()));
    }
    // Only the two widgets with callbacks count; the two built with nullptr take the left press
    // without calling anything.
    EXPECT_EQ(clicks, 2);
}

TEST(PillButton, PreferredWidthIsTheSemiBoldLabelPlusTwentyRoundedUp)
{
    ThemeSource theme;
    PillButton empty("", theme, plainText, nullptr);
    // With no text, only the 20 pixels of padding remain.
    EXPECT_EQ(empty.getPreferredWidth(), 20.0f);

    PillButton presets("PRESETS", theme, plainText, nullptr);
    const float width = presets.getPreferredWidth();
    EXPECT_EQ(width, std::ceil(width));
    // Rounding up puts the width between the SemiBold text width plus 20 and one pixel more than
    // that.
    EXPECT_GE(width, textWidth(font(11.0f, Face::SemiBold), "PRESETS") + 20.0f);
    EXPECT_LT(width, textWidth(font(11.0f, Face::SemiBold), "PRESETS") + 21.0f);
    EXPECT_LT(width, PillButton("PRESETS", theme, plainText, nullptr).getPreferredWidth() + 1.0f);
    // Bold measuring wider shows the SemiBold measurement is a real distinction for this label.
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
    // The label is found as a pixel within distance 8 of the text colour inside the label area,
    // since glyph edges blend with the body.
    EXPECT_LE(closestDistance(image, { 10, 4, 60, 16 }, juce::Colour(0xffe8eef3)), 8);

    open = true;
    image = paintComponent(pill);
    // The picker is asked again at paint time, so flipping open turns the label to the accent
    // without any setter.
    EXPECT_LE(closestDistance(image, { 10, 4, 60, 16 }, juce::Colour(0xff4fd2ff)), 8);

    repaints.count = 0;
    // Setting the same text still repaints once, unlike NavTile's setSummary, and also sets the
    // title.
    pill.setText("PRESETS");
    EXPECT_EQ(repaints.count, 1) << "setText repaints every time";
    EXPECT_EQ(pill.getTitle(), "PRESETS");
}
