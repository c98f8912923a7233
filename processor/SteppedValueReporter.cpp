#include "processor/SteppedValueReporter.h"

#include <cmath>

namespace corvane
{
namespace
{
// A host that computes a step's normalised value in double and narrows it may land a few float
// steps beside ours; that is the same step, not a value between two.
constexpr float sameStepTolerance = 1.0e-6f;

// The step a stepped parameter holds for a normalised value, as a normalised value.
float heldStep(const juce::RangedAudioParameter& parameter, float normalised) noexcept
{
    return parameter.convertTo0to1(parameter.convertFrom0to1(normalised));
}
} // namespace

SteppedValueReporter::SteppedValueReporter(juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        const bool hasSteps = ranged != nullptr && ranged->getNormalisableRange().interval > 0.0f;
        stepped.push_back(hasSteps ? ranged : nullptr);
        if (hasSteps)
            ranged->addListener(this);
    }
    offStep = std::make_unique<std::atomic<bool>[]>(stepped.size());
}

SteppedValueReporter::~SteppedValueReporter()
{
    cancelPendingUpdate();
    for (auto* parameter : stepped)
        if (parameter != nullptr)
            parameter->removeListener(this);
}

// The value a listener hears is the one the caller passed, before the parameter took its step.
void SteppedValueReporter::parameterValueChanged(int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || static_cast<size_t>(parameterIndex) >= stepped.size())
        return;
    const auto index = static_cast<size_t>(parameterIndex);
    const auto* parameter = stepped[index];
    if (parameter == nullptr || std::abs(heldStep(*parameter, newValue) - newValue) <= sameStepTolerance)
        return;
    offStep[index].store(true);
    triggerAsyncUpdate();
}

void SteppedValueReporter::handleAsyncUpdate()
{
    for (size_t index = 0; index < stepped.size(); ++index)
    {
        auto* parameter = stepped[index];
        if (parameter == nullptr || !offStep[index].exchange(false))
            continue;
        // A switch keeps the value it was given, so the step is worked out here, not read back.
        const float held = heldStep(*parameter, parameter->getValue());
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(held);
        parameter->endChangeGesture();
    }
}
} // namespace corvane
