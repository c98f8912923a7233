/*
 * Paints the panel behind a group of knobs: a gradient body, a title tab sized to the heading, a
 * top highlight line, a dark outline and an accent square before the title. The colours come from
 * the dark flag or the palette, and the square's colour from the role.
 */
#include "gui/widgets/SectionFrame.h"

#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"

#include <algorithm>

namespace corvane::gui
{
SectionFrame::SectionFrame(const ThemeSource& themeSource) : theme(themeSource)
{
    // The frame itself takes no clicks, but the second argument lets its children still receive
    // theirs.
    setInterceptsMouseClicks(false, true);
}

void SectionFrame::setHeading(juce::String newTitle, Role newRole)
{
    // paint reads title and role, so the new heading only shows after the repaint below.
    title = std::move(newTitle);
    role = newRole;
    repaint();
}

void SectionFrame::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto bounds = juce::Rectangle<float>(0.0f, 0.0f, w, h);

    const auto top = dark ? juce::Colour(0xff2c3339) : toColour(palette.greyLight);
    const auto bottom = dark ? juce::Colour(0xff1b2024) : toColour(palette.greyMid);
    g.setGradientFill(verticalGradient(top, bottom, 0.0f, h));
    g.fillRoundedRectangle(bounds, 5.0f);

    const auto titleFont = font(11.5f, Face::Bold);
    const float tw = textWidth(titleFont, title);
    g.setColour(whiteAt(dark ? 0x14 : 0x47));
    // The tab grows with the title, reaching 36 px past its text width: a 60 px title gives a 96
    // px tab.
    g.fillRoundedRectangle(juce::Rectangle<float>(4.0f, 3.0f, std::max(tw + 36.0f, 0.0f), 20.0f), 2.0f);

    g.setColour(whiteAt(dark ? 0x14 : 0x38));
    // The highlight is inset 5 px on each side; the max keeps its width from going negative on
    // frames narrower than 10 px.
    g.fillRect(juce::Rectangle<float>(5.0f, 0.0f, std::max(w - 10.0f, 0.0f), 1.0f));

    g.setColour(blackAt(0x99));
    g.drawRoundedRectangle(frameInset(bounds, 0.5f), 5.0f, 1.0f);

    g.setColour(juce::Colour(0xff1a222a));
    // The 10 px dark square at (9, 8) frames the 6 px accent square drawn 2 px inside it.
    g.fillRect(juce::Rectangle<float>(9.0f, 8.0f, 10.0f, 10.0f));
    g.setColour(toColour(accentColour(role)));
    g.fillRect(juce::Rectangle<float>(11.0f, 10.0f, 6.0f, 6.0f));

    g.setColour(dark ? toColour(palette.text) : juce::Colour(0xff1a242e));
    g.setFont(titleFont);
    // The text box starts at x = 26, clear of the square that ends at 19.
    g.drawText(title, juce::Rectangle<float>(26.0f, 0.0f, w - 36.0f, 26.0f), juce::Justification::centredLeft, false);
}
} // namespace corvane::gui
