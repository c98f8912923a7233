/*
 * Keeps a panel in step with its parameters and lets it edit them inside host gestures. The
 * constructor subscribes to every listed id and the destructor unsubscribes. Each change only
 * triggers an async update, whatever thread it arrives on, and handleAsyncUpdate repaints on the
 * message thread. gestureParameters records which parameters have an open gesture, so
 * beginGestures, endGestures and resetToDefaults can pair each begin with one end.
 */
#include "gui/displays/ParamView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane::gui
{
ParamView::ParamView(juce::AudioProcessorValueTreeState& tree, const ThemeSource& themeSource,
                     std::vector<juce::String> ids)
    : parameters(tree), theme(themeSource), parameterIds(std::move(ids))
{
    for (const auto& id : parameterIds)
        parameters.addParameterListener(id, this);
}

ParamView::~ParamView()
{
    // Cancelled first, so no pending repaint is delivered to a component being destroyed.
    cancelPendingUpdate();
    endGestures();
    for (const auto& id : parameterIds)
        parameters.removeParameterListener(id, this);
}

void ParamView::parameterChanged(const juce::String&, float)
{
    // Only flags an update, so many changes that arrive before the message loop runs collapse into
    // one repaint.
    triggerAsyncUpdate();
}

void ParamView::handleAsyncUpdate()
{
    repaint();
}

juce::RangedAudioParameter* ParamView::find(const char* id) const
{
    auto* p = parameters.getParameter(id);
    // A missing id trips the assertion in debug builds; otherwise null comes back, and every
    // caller in this class checks for it.
    jassert(p != nullptr);
    return p;
}

float ParamView::value(const char* id) const
{
    // The tree's atomic holds the plain value in the parameter's own range, not the normalised
    // 0..1 one.
    if (const auto* v = parameters.getRawParameterValue(id))
        return v->load();
    jassertfalse;
    return 0.0f;
}

int ParamView::whole(const char* id) const
{
    // Rounds to the nearest integer with halves going away from zero, so 2.5 gives 3.
    return static_cast<int>(std::lround(value(id)));
}

void ParamView::setParameter(const char* id, float plainValue)
{
    if (auto* p = find(id))
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    // Repaints at once instead of waiting for the listener's async update.
    repaint();
}

void ParamView::beginGestures(const std::vector<const char*>& ids)
{
    // Earlier gestures are closed first, so no parameter is left with a begin that has no end.
    endGestures();
    for (const auto* id : ids)
        if (auto* p = find(id))
        {
            p->beginChangeGesture();
            gestureParameters.push_back(p);
        }
}

void ParamView::endGestures()
{
    // Taken out first: a host that reacts to an end by calling back into the view finds no open gesture.
    const auto open = std::exchange(gestureParameters, {});
    for (auto* p : open)
        p->endChangeGesture();
}

void ParamView::resetToDefaults(const std::vector<const char*>& ids)
{
    for (const auto* id : ids)
    {
        auto* p = find(id);
        if (p == nullptr)
            continue;
        // Already inside an open gesture, a second begin would have no matching end, so only the
        // value is set.
        if (std::find(gestureParameters.begin(), gestureParameters.end(), p) != gestureParameters.end())
        {
            p->setValueNotifyingHost(p->getDefaultValue());
            continue;
        }
        // Otherwise the change gets its own begin and end, so the host records it as one edit.
        p->beginChangeGesture();
        p->setValueNotifyingHost(p->getDefaultValue());
        p->endChangeGesture();
    }
}
} // namespace corvane::gui
