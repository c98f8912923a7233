#include "tests/support/voicing/Performance.h"

#include "processor/CorvaneTesselProcessor.h"
#include "tests/support/PresetRender.h"

namespace corvane::voicing
{
namespace
{
constexpr int blockSize = 256;
// Long enough for every smoothed control to reach the preset's value after it is chosen (the
// reverb size glides with the slowest time constant, 200 ms), so the note starts on the preset
// itself rather than on the glide from the defaults.
constexpr double settleSeconds = 0.6;

void renderInto(CorvaneTesselProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                Performance* take)
{
    buffer.clear();
    processor.processBlock(buffer, midi);
    midi.clear();
    if (take == nullptr)
        return;
    take->left.insert(take->left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + blockSize);
    take->right.insert(take->right.end(), buffer.getReadPointer(1), buffer.getReadPointer(1) + blockSize);
}
} // namespace

Performance perform(const Preset& preset, double sampleRate)
{
    const auto processor = levels::processorWithPreset(preset, sampleRate, blockSize);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    for (int done = 0; done < static_cast<int>(settleSeconds * sampleRate); done += blockSize)
        renderInto(*processor, buffer, midi, nullptr);

    Performance take;
    take.sampleRate = sampleRate;
    const auto holdBlocks = static_cast<int>(holdSeconds * sampleRate) / blockSize;
    const auto tailBlocks = static_cast<int>(tailSeconds * sampleRate) / blockSize;
    take.left.reserve(static_cast<size_t>((holdBlocks + tailBlocks) * blockSize));
    take.right.reserve(take.left.capacity());
    midi.addEvent(juce::MidiMessage::noteOn(1, auditionNote, auditionVelocity), 0);
    for (int block = 0; block < holdBlocks; ++block)
        renderInto(*processor, buffer, midi, &take);
    take.noteOff = take.left.size();
    midi.addEvent(juce::MidiMessage::noteOff(1, auditionNote), 0);
    for (int block = 0; block < tailBlocks; ++block)
        renderInto(*processor, buffer, midi, &take);
    return take;
}
} // namespace corvane::voicing
