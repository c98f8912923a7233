/*
 * Draws a single pill with an indicator dot for a switch parameter and flips it on a left click.
 * The attachment repaints whenever the host changes the value, so the pill lights whenever the
 * parameter is on.
 */
#include "gui/widgets/ToggleChip.h"

#include "gui/look/ThemePainting.h"

#include <algorithm>

namespace corvane::gui
{
ToggleChip::ToggleChip(juce::AudioParameterBool& param, const ThemeSource& themeSource, Role chipRole,
                       juce::String chipLabel)
    : parameter(param),
      theme(themeSource),
      role(chipRole),
      label(std::move(chipLabel)),
      attachment(
          param, [this](float) { repaint(); }, nullptr)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle(param.getName(64));
}

void ToggleChip::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    // The new value is the opposite of the current one, sent as 0 or 1 in a single complete
    // gesture.
    attachment.setValueAsCompleteGesture(parameter.get() ? 0.0f : 1.0f);
}

void ToggleChip::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const Rgb accent = accentColour(role);
    const bool on = parameter.get();

    drawPillBackground(g, { 0.0f, 0.0f, w, h }, on, accent, false);
    // The dot sits 9 px in from the left and the label starts at x = 12; the max keeps the label
    // width non-negative on very narrow chips.
    drawLed(g, 9.0f, h / 2.0f, on, accent);
    drawChoiceLabel(g, label, { 12.0f, 0.0f, std::max(w - 12.0f, 0.0f), h }, on, accent);
}
} // namespace corvane::gui
