/*
 * Draws a page's navigation tile. The body is a gradient lightened when selected or hovered. A
 * dark strip at the left carries a dot, the title is drawn in the role's accent over a faint glow,
 * and a dimmed summary line sits below. Clicks go through Pressable to the callback given at
 * construction. setSummary and setSelected change the tile's state and ask for a repaint.
 */
#include "gui/widgets/NavTile.h"

#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"

#include <algorithm>

namespace corvane::gui
{
NavTile::NavTile(juce::String titleText, juce::String summaryText, const ThemeSource& themeSource, Role tileRole,
                 std::function<void()> clicked)
    : Pressable(titleText, std::move(clicked)),
      title(std::move(titleText)),
      summary(std::move(summaryText)),
      theme(themeSource),
      role(tileRole)
{
}

void NavTile::setSummary(juce::String s)
{
    // Summaries are refreshed after every parameter change; an unchanged text costs no repaint.
    if (s == summary)
        return;
    summary = std::move(s);
    repaint();
}

void NavTile::setSelected(bool s)
{
    selected = s;
    repaint();
}

void NavTile::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto accent = accentColour(role);

    // Selection wins over hover: 0.1 when selected, 0.05 when hovered, else no lightening.
    const float t = selected ? 0.1f : (isMouseOver() ? 0.05f : 0.0f);
    g.setGradientFill(verticalGradient(toColour(lighten({ 0x2a, 0x30, 0x36 }, t)),
                                       toColour(lighten({ 0x15, 0x19, 0x1d }, t)), 0.0f, h));
    g.fillRoundedRectangle(juce::Rectangle<float>(0.0f, 0.0f, w, h), 3.0f);

    g.setColour(whiteAt(0x14));
    // The top highlight is inset 3 pixels at each end to stay clear of the rounded corners.
    g.fillRect(juce::Rectangle<float>(3.0f, 0.0f, std::max(w - 6.0f, 0.0f), 1.0f));
    g.setColour(blackAt(0x59));
    // The dark strip spans x 1 to 24 with a darker line at 24; the dot below is centred at x 12
    // inside it.
    g.fillRect(juce::Rectangle<float>(1.0f, 1.0f, 23.0f, h - 2.0f));
    g.setColour(blackAt(0xb2));
    g.fillRect(juce::Rectangle<float>(24.0f, 1.0f, 1.0f, h - 2.0f));

    g.setColour(selected ? toColour(accent) : blackAt(0xcc));
    // The 0.5 inset puts the one-pixel outline on whole pixels.
    g.drawRoundedRectangle(frameInset(juce::Rectangle<float>(0.0f, 0.0f, w, h), 0.5f), 3.0f, 1.0f);

    const float midY = h / 2.0f;
    if (selected)
    {
        g.setColour(toColour(accent, 0x40));
        // The 13-pixel halo and the 7-pixel dot are both centred on (12, midY); an unselected tile
        // shows only a 7-pixel ring.
        g.fillEllipse(5.5f, midY - 6.5f, 13.0f, 13.0f);
        g.setColour(toColour(accent));
        g.fillEllipse(8.5f, midY - 3.5f, 7.0f, 7.0f);
    }
    else
    {
        g.setColour(toColour(accent, 0x73));
        g.drawEllipse(8.5f, midY - 3.5f, 7.0f, 7.0f, 1.2f);
    }

    g.setFont(font(11.5f, Face::Bold));
    // The title fills the upper half and sits on its bottom edge, while the summary hangs from
    // midY + 3, so the two meet near the middle.
    const juce::Rectangle<float> titleArea(28.0f, 2.0f, w - 32.0f, std::max(midY - 1.0f, 0.0f));
    g.setColour(toColour(accent, selected ? 0x38 : 0x1a));
    // Four faint copies of the title, each shifted one pixel in a different direction, form a glow
    // behind the title; it is stronger when the tile is selected.
    for (const auto offset : { juce::Point<float>(-1.0f, 0.0f), juce::Point<float>(1.0f, 0.0f),
                               juce::Point<float>(0.0f, -1.0f), juce::Point<float>(0.0f, 1.0f) })
        g.drawText(title, titleArea + offset, juce::Justification::centredBottom, false);
    g.setColour(toColour(selected ? lighten(accent, 0.35f) : accent));
    g.drawText(title, titleArea, juce::Justification::centredBottom, false);

    g.setColour(toColour(palette.textDim, selected ? 0xff : 0xbf));
    g.setFont(font(9.0f, Face::Regular));
    // std::max keeps the summary area's height from going negative on tiles shorter than 6 pixels.
    g.drawText(summary, juce::Rectangle<float>(28.0f, midY + 3.0f, w - 32.0f, std::max(midY - 3.0f, 0.0f)),
               juce::Justification::centredTop, false);
}
} // namespace corvane::gui
