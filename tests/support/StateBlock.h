#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>

namespace corvane::testing
{
// A state block as the framework writes one around an XML text: magic, length field (the text's
// size unless given), the text, a closing zero.
inline juce::MemoryBlock stateBlockOf(const std::string& text, std::optional<int32_t> length = std::nullopt,
                                      uint32_t magic = 0x21324356)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(static_cast<int>(magic));
    out.writeInt(length.value_or(static_cast<int32_t>(text.size())));
    out.write(text.data(), text.size());
    out.writeByte(0);
    out.flush();
    return block;
}
} // namespace corvane::testing
