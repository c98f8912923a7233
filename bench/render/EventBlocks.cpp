// The ways a block's notes reach the processor: through our CLAP wrapper (compiled into this
// program and driven through its entry point, as a host would), through JUCE's VST3 client
// (whose conversion is replayed here call for call: one MidiMessage and one
// MidiBuffer::addEvent per event, into a buffer it prepares with 2,048 bytes), and handed to
// processBlock in a buffer made beforehand, which is the processor's own share. The VST3 row
// minus the processor's row is the framework's conversion.
#include "bench/render/EventBlocks.h"

#include "bench/ThreadCpuTime.h"
#include "plugin/clap/ClapAbi.h"
#include "processor/CorvaneTesselProcessor.h"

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
using namespace corvane::clap;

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

const void* CORVANE_CLAP_ABI noExtension(const clap_host_t*, const char*)
{
    return nullptr;
}

void CORVANE_CLAP_ABI ignoreRequest(const clap_host_t*) {}

uint32_t CORVANE_CLAP_ABI eventCount(const clap_input_events_t* list)
{
    return static_cast<uint32_t>(static_cast<const std::vector<clap_event_note_t>*>(list->ctx)->size());
}

const clap_event_header_t* CORVANE_CLAP_ABI eventAt(const clap_input_events_t* list, uint32_t index)
{
    return &(*static_cast<const std::vector<clap_event_note_t>*>(list->ctx))[index].header;
}

bool CORVANE_CLAP_ABI dropEvent(const clap_output_events_t*, const clap_event_header_t*)
{
    return true;
}

// One instance made through the module's entry point by a host that offers no extensions.
class ClapInstance
{
public:
    ClapInstance()
    {
        const auto* factory = static_cast<const clap_plugin_factory_t*>(clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
        plugin = factory->create_plugin(factory, &host, factory->get_plugin_descriptor(factory, 0)->id);
        plugin->init(plugin);
        plugin->activate(plugin, sampleRate, 1, blockSize);
        plugin->start_processing(plugin);
    }

    ~ClapInstance()
    {
        plugin->stop_processing(plugin);
        plugin->deactivate(plugin);
        plugin->destroy(plugin);
    }

    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    void process(const std::vector<clap_event_note_t>& events)
    {
        float* channels[] { left.data(), right.data() };
        clap_audio_buffer_t output {};
        output.data32 = channels;
        output.channel_count = 2;
        const clap_input_events_t in { const_cast<std::vector<clap_event_note_t>*>(&events), eventCount, eventAt };
        const clap_output_events_t out { nullptr, dropEvent };
        clap_process_t block {};
        block.frames_count = blockSize;
        block.audio_outputs = &output;
        block.audio_outputs_count = 1;
        block.in_events = &in;
        block.out_events = &out;
        plugin->process(plugin, &block);
    }

private:
    const clap_host_t host { CLAP_VERSION, nullptr,     "corvane_bench", "Corvane Audio", "",
                             "",           noExtension, ignoreRequest,   ignoreRequest,   ignoreRequest };
    const clap_plugin_t* plugin = nullptr;
    std::vector<float> left = std::vector<float>(blockSize), right = std::vector<float>(blockSize);
};

std::vector<clap_event_note_t> asClapEvents(const std::vector<Note>& notes)
{
    std::vector<clap_event_note_t> events;
    for (const Note& n : notes)
    {
        clap_event_note_t e {};
        e.header = { sizeof(clap_event_note_t), n.time, CLAP_CORE_EVENT_SPACE_ID,
                     n.on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF, 0 };
        e.note_id = -1;
        e.channel = n.channel;
        e.key = n.key;
        e.velocity = n.on ? 0.8 : 0.0;
        events.push_back(e);
    }
    return events;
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
        const auto events = asClapEvents(notes);
        std::unique_ptr<ClapInstance> instance;
        printRow(name, description, fractionOfRealTime(seconds, runs, [&]() -> std::function<void()> {
                     instance = std::make_unique<ClapInstance>();
                     return [&] { instance->process(events); };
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
