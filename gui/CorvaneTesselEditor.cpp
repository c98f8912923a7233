#include "gui/CorvaneTesselEditor.h"

#include "processor/CorvaneTesselProcessor.h"

#include <algorithm>
#include <cmath>

namespace corvane
{
namespace
{
constexpr float canvasWidth = 900.0f;
constexpr float canvasHeight = 560.0f;
constexpr float minScale = 0.75f;
constexpr float maxScale = 2.0f;
} // namespace

CorvaneTesselEditor::CorvaneTesselEditor(CorvaneTesselProcessor& p)
    : juce::AudioProcessorEditor(p),
      processor(p),
      faces(new std::shared_ptr<gui::Faces>(gui::getFaces())),
      content(p, theme)
{
    // Read before the limits apply: they resize the empty window, and every resize stores its scale.
    const float stored = processor.uiScale.load();
    addAndMakeVisible(content);
    setResizable(true, true);
    setResizeLimits(675, 420, 1800, 1120);
    if (auto* constrainer = getConstrainer())
        // In double: the float quotient of 900 / 560 makes some heights' widths a pixel short.
        constrainer->setFixedAspectRatio(static_cast<double>(canvasWidth) / static_cast<double>(canvasHeight));
    const float s = std::clamp(stored, minScale, maxScale);
    setSize(static_cast<int>(std::round(canvasWidth * s)), static_cast<int>(std::round(canvasHeight * s)));
}

CorvaneTesselEditor::~CorvaneTesselEditor()
{
    releaseHeldButtons();
}

void CorvaneTesselEditor::releaseHeldButtons()
{
    // A host may close the window while a button is held on it. The release then reaches no window
    // of ours, and the framework would still take the button as down: the next press in any of our
    // windows would count as part of the old drag and be lost. A release through the window while
    // it still has one ends the drag as the user's own release would.
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    bool released = false;
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* held = source.getComponentUnderMouse();
        if (!source.isDragging() || held == nullptr || !(held == this || isParentOf(held)))
            continue;
        const auto mods = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        peer->handleMouseEvent(source.getType(), peer->globalToLocal(source.getScreenPosition()), mods,
                               source.getCurrentPressure(), source.getCurrentOrientation(),
                               juce::Time::currentTimeMillis(), {}, source.getIndex());
        released = true;
    }
    if (released)
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
}

void CorvaneTesselEditor::resized()
{
    // One factor for both axes, taken from the width: the aspect ratio is fixed.
    const float scale = static_cast<float>(getWidth()) / canvasWidth;
    content.setTransform(juce::AffineTransform::scale(scale));
    content.setBounds(0, 0, static_cast<int>(canvasWidth), static_cast<int>(canvasHeight));
    processor.uiScale = std::clamp(scale, minScale, maxScale);
}
} // namespace corvane
