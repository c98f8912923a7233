#include "processor/engine/BlockProcessing.h"

#include "processor/engine/MidiHandling.h"
#include "processor/engine/Renderer.h"

namespace corvane
{
void processEngineBlock(SynthEngine& engine, float* left, float* right, int numSamples, const juce::MidiBuffer& midi)
{
    // The buffer's own event data is read in place: no MidiMessage copy, so even a long
    // system-exclusive event costs no allocation.
    walkBlock(
        midi, numSamples, [&](int start, int length) { renderBlock(engine, left + start, right + start, length); },
        [&](const juce::MidiMessageMetadata& m) { handleMidiEvent(engine, m.data, m.numBytes); });
}
} // namespace corvane
