/*
 * Draws one pill per label for a choice parameter and turns a left click into a change of index.
 * The attachment repaints on every host change, so the highlighted pill follows automation. Clicks
 * map by equal division of the width, while paint leaves 3 px gaps between pills.
 */
#include "gui/widgets/Segmented.h"

#include "gui/look/ThemePainting.h"

#include <algorithm>

namespace corvane::gui
{
Segmented::Segmented(juce::AudioParameterChoice& param, const ThemeSource& themeSource, Role selectorRole,
                     juce::StringArray segmentLabels)
    : parameter(param),
      theme(themeSource),
      role(selectorRole),
      labels(std::move(segmentLabels)),
      attachment(
          param, [this](float) { repaint(); }, nullptr)
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle(param.getName(64));
}

void Segmented::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    // Clicks divide the width into equal parts and ignore the drawn gaps, so every point selects.
    const int n = std::max(labels.size(), 1);
    const float w = static_cast<float>(getWidth());
    // Worked example: width 300, three labels, click at x = 150 gives 1.5, truncated to index 1.
    // The clamp covers a click at the very right edge and negative positions.
    const int i = std::clamp(static_cast<int>((e.position.x / w) * static_cast<float>(n)), 0, n - 1);
    // Clicking the segment already selected sends nothing, so no empty gesture reaches the host.
    if (i != parameter.getIndex())
        attachment.setValueAsCompleteGesture(static_cast<float>(i));
}

void Segmented::paint(juce::Graphics& g)
{
    const int count = labels.size();
    // Without labels nothing is drawn, which also keeps the division below from dividing by zero.
    if (count == 0)
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const Rgb accent = accentColour(role);
    const int current = parameter.getIndex();
    // Each pill's width after the 3 px gaps: width 300 and three labels give (300 - 6) / 3 = 98,
    // placed at x = 0, 101 and 202.
    const float s = (w - 3.0f * static_cast<float>(count - 1)) / static_cast<float>(count);

    for (int i = 0; i < count; ++i)
    {
        const bool selected = i == current;
        const float x = static_cast<float>(i) * (s + 3.0f);
        drawPillBackground(g, { x, 0.0f, s, h }, selected, accent, false);
        drawLed(g, x + s / 2.0f, 6.5f, selected, accent);
        drawChoiceLabel(g, labels[i], { x, 9.0f, s, std::max(h - 9.0f, 0.0f) }, selected, accent);
    }
}
} // namespace corvane::gui
