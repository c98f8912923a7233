/*
 * Renders a preset through a fresh processor and measures the result. processorWithPreset builds
 * and prepares the processor, and auditionNotes picks the notes for the category. measurePreset
 * renders two seconds with those notes held, finds where sound starts, and takes RMS and peak over
 * the following second. It also takes a fingerprint of the whole render.
 */
#include "tests/support/PresetRender.h"

#include "processor/CorvaneTesselProcessor.h"

#include <algorithm>
#include <cmath>

namespace corvane::levels
{
namespace
{
constexpr int blockSize = 256;
// Note-on velocity 100 of 127, about 0.79 in the 0 to 1 range that noteOn takes.
constexpr float velocity = 100.0f / 127.0f;
constexpr float silence = 1.0e-4f; // -80 dBFS: where a slow attack counts as sound

// Decibels of a linear amplitude, so 0.1 gives -20. Zero or less gives -200, the same value
// PresetLevel starts from.
double toDb(double value)
{
    return value > 0.0 ? 20.0 * std::log10(value) : -200.0;
}

bool playsChord(presets::Category category)
{
    using presets::Category;
    switch (category)
    {
        case Category::strings:
        case Category::pad:
        case Category::keys:
        case Category::synthPiano:
        case Category::ePiano: return true;
        default: return false;
    }
}
} // namespace

std::vector<int> auditionNotes(presets::Category category)
{
    if (playsChord(category))
        return { 60, 64, 67 };
    return { category == presets::Category::bass ? 36 : 60 };
}

std::unique_ptr<CorvaneTesselProcessor> processorWithPreset(const Preset& preset, double sampleRate, int blockSize)
{
    // The processor only reads its data folder at start-up; one that does not exist leaves no trace.
    auto processor = std::make_unique<CorvaneTesselProcessor>(
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvane-preset-render-no-user-data"));
    processor->setPlayConfigDetails(0, 2, sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    processor->applyPreset(preset);
    return processor;
}

PresetLevel measurePreset(const Preset& preset, double sampleRate)
{
    const auto processor = processorWithPreset(preset, sampleRate, blockSize);

    // Two seconds are rendered so that a slow attack still has a whole second of sound after it starts.
    const int total = static_cast<int>(sampleRate * 2.0);
    std::vector<float> left, right;
    left.reserve(static_cast<size_t>(total));
    right.reserve(static_cast<size_t>(total));
    juce::AudioBuffer<float> buffer(2, blockSize);
    // Only whole blocks are rendered, so the length rounds up to a multiple of blockSize. At 48
    // kHz the 96000 samples are exactly 375 blocks.
    for (int done = 0; done < total; done += blockSize)
    {
        juce::MidiBuffer midi;
        // Notes start on the first sample and are never released, so they sound for the whole
        // render.
        if (done == 0)
            for (int note : auditionNotes(preset.category))
                midi.addEvent(juce::MidiMessage::noteOn(1, note, velocity), 0);
        buffer.clear();
        processor->processBlock(buffer, midi);
        left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + blockSize);
        right.insert(right.end(), buffer.getReadPointer(1), buffer.getReadPointer(1) + blockSize);
    }

    PresetLevel level;
    size_t start = 0;
    // Sound starts at the first frame where either channel reaches the threshold. If none does,
    // start equals the length and the window below is empty.
    while (start < left.size() && std::abs(left[start]) < silence && std::abs(right[start]) < silence)
        ++start;
    const size_t end = std::min(left.size(), start + static_cast<size_t>(sampleRate));
    double sum = 0.0, peak = 0.0;
    for (size_t i = start; i < end; ++i)
    {
        sum += static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
        peak = std::max({ peak, static_cast<double>(std::abs(left[i])), static_cast<double>(std::abs(right[i])) });
    }
    // Both channels are pooled. A constant 0.1 on each gives sum / count = 0.01, an RMS of 0.1 and
    // -20 dB; an empty window gives -200.
    const double count = 2.0 * static_cast<double>(end - start);
    level.rmsDb = toDb(count > 0.0 ? std::sqrt(sum / count) : 0.0);
    level.peakDb = toDb(peak);

    uint64_t hash = 1469598103934665603ull; // FNV-1a
    // Covers every rendered byte, left channel then right, not just the measured window, so any
    // change in any sample can show.
    for (const auto* channel : { &left, &right })
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(channel->data());
        for (size_t i = 0; i < channel->size() * sizeof(float); ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    level.fingerprint = hash;
    return level;
}
} // namespace corvane::levels
