/*
 * Reports a fixed layout to the host: one stereo main audio output and one note input that takes
 * CLAP or MIDI notes, with only the output's name taken from the processor's bus. Latency and tail
 * come from the processor and are clamped into CLAP's unsigned sample counts. Latency, tail and
 * render mode give zero or false before init makes the processor.
 */
#include "plugin/clap/ClapPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// What the host asks about the instance: ports, latency, tail and render mode.
namespace corvane::clap
{
namespace
{
void copyName(const juce::String& name, char (&out)[CLAP_NAME_SIZE])
{
    // Zeroing first leaves the whole fixed-size field padded with nuls, however short the name.
    std::memset(out, 0, sizeof(out));
    name.copyToUTF8(out, sizeof(out));
}
} // namespace

uint32_t ClapPlugin::audioPortCount(bool isInput) const
{
    return isInput ? 0u : 1u;
}

bool ClapPlugin::audioPortInfo(uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    if (isInput || index != 0 || audioProcessor == nullptr)
        return false;
    std::memset(&info, 0, sizeof(info));
    info.id = 0;
    const auto* bus = audioProcessor->getBus(false, 0);
    copyName(bus != nullptr ? bus->getName() : juce::String("Output"), info.name);
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = 2;
    info.port_type = CLAP_PORT_STEREO;
    info.in_place_pair = CLAP_INVALID_ID;
    return true;
}

uint32_t ClapPlugin::notePortCount(bool isInput) const
{
    return isInput ? 1u : 0u;
}

bool ClapPlugin::notePortInfo(uint32_t index, bool isInput, clap_note_port_info_t& info) const
{
    if (!isInput || index != 0)
        return false;
    std::memset(&info, 0, sizeof(info));
    info.id = 0;
    info.supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
    info.preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
    copyName("Notes", info.name);
    return true;
}

uint32_t ClapPlugin::latency() const
{
    // A negative latency from the processor becomes zero rather than wrapping to a huge unsigned
    // count.
    return audioProcessor != nullptr ? static_cast<uint32_t>(std::max(0, audioProcessor->getLatencySamples())) : 0u;
}

uint32_t ClapPlugin::tail() const
{
    if (audioProcessor == nullptr)
        return 0;
    const auto samples = audioProcessor->getTailLengthSeconds() * audioProcessor->getSampleRate();
    if (std::isnan(samples) || samples <= 0.0)
        return 0;
    // Example: a 2-second tail at 48000 Hz gives 96000 samples, while an infinite tail, or any
    // count at or above INT32_MAX, is capped at INT32_MAX.
    constexpr auto endless = static_cast<double>(INT32_MAX);
    return samples >= endless ? static_cast<uint32_t>(INT32_MAX) : static_cast<uint32_t>(std::lround(samples));
}

bool ClapPlugin::setRenderMode(clap_plugin_render_mode mode)
{
    if (audioProcessor == nullptr || (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE))
        return false;
    audioProcessor->setNonRealtime(mode == CLAP_RENDER_OFFLINE);
    return true;
}
} // namespace corvane::clap
