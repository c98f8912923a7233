#include "gui/widgets/ParamKnob.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvane::gui
{
namespace
{
// Pixels of vertical travel for the whole range.
constexpr float coarseTravel = 300.0f;
constexpr float fineTravel = 3000.0f;

// Hosts should not see a value that only differs in the last bit of a float: the same tolerance as
// the framework's approximate comparison (absolute FLT_MIN, relative FLT_EPSILON).
bool sameNormalisedValue(float a, float b)
{
    const float diff = std::abs(a - b);
    return diff <= FLT_MIN || diff <= FLT_EPSILON * std::max(std::abs(a), std::abs(b));
}
} // namespace

ParamKnob::ParamKnob(juce::RangedAudioParameter& param, const ThemeSource& themeSource)
    : parameter(param),
      theme(themeSource),
      attachment(
          param, [this](float) { repaint(); }, nullptr)
{
}

ParamKnob::~ParamKnob()
{
    if (dragging)
        attachment.endGesture();
}

void ParamKnob::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void ParamKnob::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void ParamKnob::anchor(const juce::MouseEvent& e)
{
    dragStartY = e.position.y;
    dragStartValue = parameter.getValue();
    fineDrag = e.mods.isShiftDown();
}

void ParamKnob::send(float plainValue)
{
    if (sameNormalisedValue(parameter.getValue(), parameter.convertTo0to1(plainValue)))
        return;
    if (dragging)
        attachment.setValueAsPartOfGesture(plainValue);
    else
        attachment.setValueAsCompleteGesture(plainValue);
}

void ParamKnob::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || dragging)
        return;
    dragging = true;
    attachment.beginGesture();
    // The framework reports a double-click only after its second release; acting on the press
    // puts the reset inside the gesture that press opened, and no drag of it moves the knob off.
    resetPress = e.getNumberOfClicks() >= 2;
    if (resetPress)
        send(parameter.convertFrom0to1(parameter.getDefaultValue()));
    anchor(e);
    repaint();
}

void ParamKnob::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragging || resetPress)
        return;
    // Pressing or releasing Shift mid-drag continues from where the knob is, so the value never jumps.
    if (e.mods.isShiftDown() != fineDrag)
    {
        anchor(e);
        return;
    }
    const float travel = fineDrag ? fineTravel : coarseTravel;
    const float v = std::clamp(dragStartValue - (e.position.y - dragStartY) / travel, 0.0f, 1.0f);
    send(parameter.convertFrom0to1(v));
}

void ParamKnob::mouseUp(const juce::MouseEvent&)
{
    if (!dragging)
        return;
    dragging = false;
    attachment.endGesture();
    repaint();
}

void ParamKnob::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    float s = std::abs(wheel.deltaY) < std::abs(wheel.deltaX) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        s = -s;
    if (s == 0.0f)
        return;
    // One notch of a classic wheel (120/256 in the framework's units) is one 2% step.
    s = wheel.isSmooth ? s * 512.0f / 20.0f : s * 256.0f / 120.0f;
    const float step = e.mods.isShiftDown() ? s * 0.002f : s * 0.02f;

    const float current = parameter.getValue();
    const float v = std::clamp(current + step, 0.0f, 1.0f);
    if (v == current)
        return;
    send(parameter.convertFrom0to1(v));
}
} // namespace corvane::gui
