#include "plugin/clap/ClapPlugin.h"

#include "processor/CorvaneTesselProcessor.h"
#include "processor/StateText.h"

#include <limits>

// The host's state calls, through the processor's own state block.
namespace corvane::clap
{
bool ClapPlugin::saveState(const clap_ostream_t& stream)
{
    if (audioProcessor == nullptr || stream.write == nullptr)
        return false;

    juce::MemoryBlock block;
    audioProcessor->getStateInformation(block);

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

    // Hosts may hand the bytes over a few at a time: read until the stream ends.
    juce::MemoryBlock block;
    char chunk[4096];
    for (;;)
    {
        const auto read = stream.read(&stream, chunk, sizeof(chunk));
        if (read < 0 || read > static_cast<int64_t>(sizeof(chunk)))
            return false;
        if (read == 0)
            break;
        block.append(chunk, static_cast<size_t>(read));
        if (block.getSize() > static_cast<size_t>(std::numeric_limits<int>::max()))
            return false;
    }

    if (!isAcceptableState(block.getData(), block.getSize()))
        return false;

    const auto before = clapParameters->normalisedValues();
    {
        // The host restores the values itself; echoing each one back would record them.
        const ClapParameters::HostChangeScope fromHost;
        audioProcessor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    }

    if (before != clapParameters->normalisedValues() && hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan(host, CLAP_PARAM_RESCAN_VALUES);
    return true;
}

// The processor reports nothing when it refuses a block, while a CLAP host must hear of it.
// The processor's own text checks come first: a crafted text would otherwise overflow the
// stack or loop in the XML parser here, before the processor could refuse it.
bool ClapPlugin::isAcceptableState(const void* data, size_t size) const
{
    const auto text = stateText(data, static_cast<int>(size));
    if (!text || !isSafeToParse(*text))
        return false;
    const auto xml = juce::parseXML(*text);
    if (xml == nullptr)
        return false;
    if (auto* ours = dynamic_cast<corvane::CorvaneTesselProcessor*>(audioProcessor.get()))
        return xml->hasTagName(ours->parameters.state.getType());
    return true;
}
} // namespace corvane::clap
