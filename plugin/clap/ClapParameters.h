#pragma once

#include "plugin/clap/ClapExtensionsAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace corvane::clap
{
// The processor's parameters as a CLAP host sees them: stable 32-bit IDs, plain values in each
// parameter's own range, and the parameters' own texts of the plain values the host sends.
class ClapParameters
{
public:
    explicit ClapParameters(juce::AudioProcessor& processor);

    // The same 32-bit hash of the parameter ID that JUCE's VST3 client uses, but with the top
    // bit kept: CLAP has no signedness trouble to work around.
    static clap_id idFor(const juce::String& parameterId) noexcept
    {
        return static_cast<clap_id>(parameterId.hashCode());
    }

    uint32_t count() const noexcept { return static_cast<uint32_t>(byIndex.size()); }
    clap_id idAt(int index) const noexcept;
    juce::RangedAudioParameter* find(clap_id id) const noexcept; // no allocation: audio-thread safe
    uint32_t indexOf(clap_id id) const noexcept;                 // count() when there is none
    juce::RangedAudioParameter* at(uint32_t index) const noexcept;

    bool info(uint32_t index, clap_param_info_t& out) const;
    static double plainValue(const juce::RangedAudioParameter& parameter) noexcept;
    static double plainDefault(const juce::RangedAudioParameter& parameter);
    static double toPlain(const juce::RangedAudioParameter& parameter, float normalised) noexcept;
    bool valueToText(clap_id id, double plain, char* buffer, uint32_t capacity) const;
    bool textToValue(clap_id id, const char* text, double& plain) const;

    // Sets a value that came from the host. The change is not echoed back to the host as an
    // output event (see isApplyingHostChange), and an unchanged value is not set again, so
    // repeated automation points cost nothing.
    static void applyHostValue(juce::RangedAudioParameter& parameter, double plain) noexcept;

    // False for a host value the parameter cannot take as sent: between two of its steps,
    // outside its range, or not a number. The parameter then holds another value, which the
    // host has to be told, or it goes on showing and automating the one it sent.
    static bool holdsAsSent(const juce::RangedAudioParameter& parameter, double plain) noexcept;

    // True on the thread that is applying a host's change or restoring the host's state.
    static bool isApplyingHostChange() noexcept;

    // Marks, for its lifetime, the calling thread as applying host changes.
    class HostChangeScope
    {
    public:
        HostChangeScope() noexcept;
        ~HostChangeScope();
        HostChangeScope(const HostChangeScope&) = delete;
        HostChangeScope& operator=(const HostChangeScope&) = delete;

    private:
        bool previous;
    };

    std::vector<float> normalisedValues() const;

private:
    juce::AudioProcessor& processor;
    std::vector<juce::RangedAudioParameter*> byIndex;
    std::vector<clap_id> ids;                         // by processor index
    std::vector<std::pair<clap_id, uint32_t>> sorted; // id -> index, sorted by id
};
} // namespace corvane::clap
