#include "gui/widgets/PillButton.h"

#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"

#include <cmath>

namespace corvane::gui
{
PillButton::PillButton(juce::String labelText, const ThemeSource& themeSource,
                       std::function<Rgb(const Palette&)> accentPicker, std::function<void()> clicked)
    : Pressable(labelText, std::move(clicked)),
      label(std::move(labelText)),
      theme(themeSource),
      accent(std::move(accentPicker))
{
}

void PillButton::setText(juce::String text)
{
    label = std::move(text);
    setTitle(label);
    repaint();
}

float PillButton::getPreferredWidth() const
{
    return std::ceil(textWidth(font(11.0f, Face::SemiBold), label) + 20.0f);
}

void PillButton::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // An inactive body hides the accent, so the label carries it: owners return the text colour
    // for the plain state and another colour (browser open, chosen category) to mark a state.
    const Rgb picked = accent(palette);
    drawPillBackground(g, area, false, picked, isMouseOver());
    drawShadowedText(g, label, area, 11.0f, Face::Bold, picked);
}
} // namespace corvane::gui
