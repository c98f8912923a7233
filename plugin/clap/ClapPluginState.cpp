#include "plugin/clap/ClapPlugin.h"

#include "processor/CorvaneTesselProcessor.h"
#include "processor/StateText.h"

#include <algorithm>

// The host's state calls, through the processor's own state block.
namespace corvane::clap
{
bool ClapPlugin::saveState(const clap_ostream_t& stream)
{
    if (audioProcessor == nullptr || stream.write == nullptr)
        return false;

    juce::MemoryBlock block;
    {
        const JuceAccess access;
        audioProcessor->getStateInformation(block);
    }

    const auto* data = static_cast<const char*>(block.getData());
    uint64_t remaining = block.getSize();
    while (remaining > 0)
    {
        const auto written = stream.write(&stream, data, remaining);
        if (written <= 0 || static_cast<uint64_t>(written) > remaining)
            return false;
        data += written;
        remaining -= static_cast<uint64_t>(written);
    }
    return true;
}

bool ClapPlugin::loadState(const clap_istream_t& stream)
{
    if (audioProcessor == nullptr || stream.read == nullptr)
        return false;

    // Hosts may hand the bytes over a few at a time: read until the stream ends, or until the
    // longest block the processor takes (header, longest text, nul) is in. Bytes beyond that
    // change nothing it decides, so a huge or endless stream costs no more than that.
    constexpr size_t longestBlock = 8 + static_cast<size_t>(longestStateText) + 1;
    juce::MemoryBlock block;
    char chunk[4096];
    while (block.getSize() < longestBlock)
    {
        const auto wanted = std::min(sizeof(chunk), longestBlock - block.getSize());
        const auto read = stream.read(&stream, chunk, wanted);
        if (read < 0 || read > static_cast<int64_t>(wanted))
            return false;
        if (read == 0)
            break;
        block.append(chunk, static_cast<size_t>(read));
    }

    const auto before = clapParameters->normalisedValues();
    bool accepted = true;
    {
        // The host restores the values itself; echoing each one back would record them.
        const JuceAccess access;
        const ClapParameters::HostChangeScope fromHost;
        const auto size = static_cast<int>(block.getSize());
        if (auto* ours = dynamic_cast<corvane::CorvaneTesselProcessor*>(audioProcessor.get()))
            accepted = ours->restoreState(block.getData(), size);
        else
            audioProcessor->setStateInformation(block.getData(), size);
    }
    if (!accepted)
        return false;

    if (before != clapParameters->normalisedValues() && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan(host, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

} // namespace corvane::clap
