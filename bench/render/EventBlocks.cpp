// The ways a block's notes reach the processor: through our CLAP wrapper (compiled into this
// program and driven through its entry point, as a host would), through JUCE's VST3 client
// (whose conversion is replayed here call for call: one MidiMessage and one
// MidiBuffer::addEvent per event, into a buffer it prepares with 2,048 bytes), and handed to
// processBlock in a buffer made beforehand, which is the processor's own share. The VST3 row
// minus the processor's row is the framework's conversion.
#include "bench/render/EventBlocks.h"

#include "bench/ThreadCpuTime.h"
#include "processor/CorvaneTesselProcessor.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
extern const corvane::clap::clap_plugin_entry_t clap_entry;
}

namespace corvane::bench
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Note
{
    uint32_t time;
    int16_t key;     // -1: every key
    int16_t channel; // -1: every channel
    bool on;
};

// Four times a block, a wildcard note-off (as hosts send on stop) ends the chord before it and
// a new four-note chord starts.
std::vector<Note> wildcardBlock()
{
    std::vector<Note> block;
    for (int16_t k = 0; k < 4; ++k)
    {
        const auto time = static_cast<uint32_t>(k * blockSize / 4);
        block.push_back({ time, -1, -1, false });
        for (const int16_t interval : { 0, 4, 7, 10 })
            block.push_back({ time, static_cast<int16_t>(48 + 5 * k + interval), 0, true });
    }
    return block;
}

// 2,000 short notes over four octaves and all channels, each on and then off, evenly spread.
std::vector<Note> crowdedBlock()
{
    constexpr int events = 4000;
    std::vector<Note> block;
    for (int i = 0; i < events; ++i)
    {
        const int note = i / 2;
        block.push_back({ static_cast<uint32_t>(i * blockSize / events), static_cast<int16_t>(36 + note % 48),
                          static_cast<int16_t>(note % 16), i % 2 == 0 });
    }
    return block;
}

// The notes into a CLAP host's event list (which points at itself, so it is filled in place).
void addClapEvents(const std::vector<Note>& notes, clap::testing::InputEvents& events)
{
    for (const Note& n : notes)
        if (n.on)
            events.noteOn(n.time, n.key, 0.8, n.channel);
        else
            events.noteOff(n.time, n.key, n.channel);
}

// What JUCE's VST3 client does with the host's event list (MidiEventList::toMidiBuffer).
void convertAsVst3ClientDoes(const std::vector<Note>& notes, juce::MidiBuffer& midi)
{
    midi.clear();
    for (const Note& n : notes)
        midi.addEvent(n.on ? juce::MidiMessage::noteOn(n.channel + 1, n.key, static_cast<juce::uint8>(102))
                           : juce::MidiMessage::noteOff(n.channel + 1, n.key, static_cast<juce::uint8>(0)),
                      static_cast<int>(n.time));
}

// CPU seconds per audio second over `seconds` of blocks, the least of `runs` runs, each with a
// fresh instance made by `start`, which returns the call that renders one block.
double fractionOfRealTime(double seconds, int runs, const std::function<std::function<void()>()>& start)
{
    const int blocks = std::max(1, static_cast<int>(seconds * sampleRate / blockSize));
    double best = 0.0;
    for (int r = 0; r < runs; ++r)
    {
        const auto block = start();
        const double from = threadCpuSeconds();
        for (int b = 0; b < blocks; ++b)
            block();
        const double cpu = threadCpuSeconds() - from;
        best = r == 0 ? cpu : std::min(best, cpu);
    }
    return best / (blocks * blockSize / sampleRate);
}

void printRow(const char* name, const char* description, double fraction)
{
    std::printf("%-8s %-62s %9.3f\n", name, description, fraction);
}
} // namespace

void printEventWorkloads(double seconds, int runs, const char* only)
{
    const bool wildcards = only == nullptr || std::strcmp(only, "w4") == 0;
    const bool crowded = only == nullptr || std::strcmp(only, "e4000") == 0;
    if (!wildcards && !crowded)
        return;

    std::printf("\nevents: 48 kHz, blocks of %d, fraction of real time (CPU s per audio s), best of %d\n", blockSize,
                runs);
    const auto clapRow = [&](const char* name, const char* description, const std::vector<Note>& notes) {
        clap::testing::InputEvents events;
        addClapEvents(notes, events);
        std::unique_ptr<clap::testing::PluginInstance> instance;
        printRow(name, description, fractionOfRealTime(seconds, runs, [&]() -> std::function<void()> {
                     // Made through the module's entry point by a host that offers no extensions.
                     instance = std::make_unique<clap::testing::PluginInstance>(clap_entry,
                                                                                clap::testing::HostOffers::nothing);
                     instance->activate(sampleRate, blockSize);
                     return [&] { instance->process(blockSize, events); };
                 }));
    };
    if (wildcards)
        clapRow("w4", "CLAP: 4 wildcard note-offs per block, each after a 4-note chord", wildcardBlock());
    if (!crowded)
        return;

    const auto notes = crowdedBlock();
    clapRow("e4000", "CLAP: 4,000 note events per block, through the wrapper", notes);

    const juce::File folder = juce::File::createTempFile("bench-events");
    std::unique_ptr<CorvaneTesselProcessor> processor;
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const auto fresh = [&] {
        processor = std::make_unique<CorvaneTesselProcessor>(folder);
        processor->prepareToPlay(sampleRate, blockSize);
        midi = juce::MidiBuffer();
        midi.ensureSize(2048);
    };
    const double vst3 = fractionOfRealTime(seconds, runs, [&]() -> std::function<void()> {
        fresh();
        return [&] {
            convertAsVst3ClientDoes(notes, midi);
            processor->processBlock(buffer, midi);
        };
    });
    printRow("e4000", "VST3: the same, JUCE's client's conversion, then processBlock", vst3);
    const double alone = fractionOfRealTime(seconds, runs, [&]() -> std::function<void()> {
        fresh();
        convertAsVst3ClientDoes(notes, midi);
        return [&] { processor->processBlock(buffer, midi); };
    });
    printRow("e4000", "  of which processBlock (the same buffer, made beforehand)", alone);
    printRow("e4000", "  of which JUCE's VST3 conversion (the difference)", vst3 - alone);
    processor.reset();
    folder.deleteRecursively();
}
} // namespace corvane::bench
