// Renders fixed workloads through the processor at 48 kHz in 256-sample blocks and prints, for
// each, the real-time factor (audio seconds per CPU second of this thread) and the CPU time per
// voice per output sample. Options: --quick (a fraction of a second in all, for CI),
// --only <name> (one workload, e.g. under callgrind), --seconds <s> (length of the held part),
// --set <id>=<value> (a parameter on top of every workload's own settings; repeatable),
// --checksum (also print a hash of every output sample, so that a change meant to leave the
// sound alone can show it left every bit alone).
#include "bench/ThreadCpuTime.h"
#include "processor/CorvaneTesselProcessor.h"
#include "processor/engine/SynthEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
using corvane::CorvaneTesselProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

using corvane::bench::threadCpuSeconds;

struct Setting
{
    const char* id;
    float value;
};

struct Workload
{
    const char* name;
    const char* description;
    std::vector<Setting> settings;
    int notes;
    bool releaseAtStart; // the tail: notes start, are released after one block, then ring out
};

struct Figures
{
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;
    double voiceSamples = 0.0; // active voices x output samples
};

int activeVoices(const CorvaneTesselProcessor& p)
{
    int n = 0;
    for (const auto& v : p.engine->voices)
        n += v.active ? 1 : 0;
    return n;
}

// FNV-1a over the bit patterns of the samples: any change in any bit of any sample shows.
struct Checksum
{
    uint64_t hash = 14695981039346656037ull;

    void add(const float* samples, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &samples[i], sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        }
    }
};

struct Result
{
    Checksum checksum;
    Figures whole;
    Figures voiced;      // blocks rendered while voices sounded
    Figures effectsOnly; // blocks rendered after the last voice ended
};

struct Options
{
    double heldSeconds = 10.0;
    double tailSeconds = 21.0; // one second of release inside, then 20 s of tails
    const char* only = nullptr;
    bool checksum = false;
    std::vector<std::string> extraIds;
    std::vector<Setting> extra;
};

bool setParameter(CorvaneTesselProcessor& processor, const Setting& s)
{
    auto* parameter = processor.parameters.getParameter(s.id);
    if (parameter == nullptr)
        return false;
    parameter->setValueNotifyingHost(parameter->convertTo0to1(s.value));
    return true;
}

Result run(const Workload& w, const Options& options, const juce::File& folder)
{
    auto processor = std::make_unique<CorvaneTesselProcessor>(folder);
    for (const Setting& s : w.settings)
        setParameter(*processor, s);
    for (const Setting& s : options.extra)
        setParameter(*processor, s);
    processor->prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer notes, noteOffs, none;
    for (int k = 0; k < w.notes; ++k)
    {
        const int note = w.notes == 1 ? 60 : 36 + 3 * k; // spread over four octaves
        notes.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 0);
        noteOffs.addEvent(juce::MidiMessage::noteOff(1, note), 0);
    }
    const double seconds = w.releaseAtStart ? options.tailSeconds : options.heldSeconds;
    const int blocks = static_cast<int>(seconds * sampleRate / blockSize);

    Result result;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer& midi = b == 0 ? notes : (b == 1 && w.releaseAtStart ? noteOffs : none);
        const int voices = activeVoices(*processor);
        const double start = threadCpuSeconds();
        processor->processBlock(buffer, midi);
        const double cpu = threadCpuSeconds() - start;
        if (options.checksum)
            for (int channel = 0; channel < 2; ++channel)
                result.checksum.add(buffer.getReadPointer(channel), blockSize);
        const int voicesAfter = activeVoices(*processor);
        const int sounding = std::max(voices, voicesAfter);
        for (Figures* f : { &result.whole, sounding > 0 ? &result.voiced : &result.effectsOnly })
        {
            f->audioSeconds += blockSize / sampleRate;
            f->cpuSeconds += cpu;
            f->voiceSamples += static_cast<double>(sounding) * blockSize;
        }
    }
    return result;
}

void print(const char* name, const char* description, const Figures& f)
{
    const double factor = f.cpuSeconds > 0.0 ? f.audioSeconds / f.cpuSeconds : 0.0;
    std::printf("%-8s %-58s %7.2f s %8.3f s %9.1fx", name, description, f.audioSeconds, f.cpuSeconds, factor);
    if (f.voiceSamples > 0.0)
        std::printf(" %9.2f ns/voice-sample", 1e9 * f.cpuSeconds / f.voiceSamples);
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--quick") == 0)
        {
            options.heldSeconds = 0.05;
            options.tailSeconds = 0.1;
        }
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            options.only = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            options.heldSeconds = options.tailSeconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--checksum") == 0)
            options.checksum = true;
        else if (std::strcmp(argv[i], "--set") == 0 && i + 1 < argc && std::strchr(argv[i + 1], '=') != nullptr)
        {
            const std::string assignment = argv[++i];
            const size_t equals = assignment.find('=');
            options.extraIds.push_back(assignment.substr(0, equals));
            options.extra.push_back({ nullptr, static_cast<float>(std::atof(assignment.c_str() + equals + 1)) });
        }
        else
        {
            std::fprintf(stderr,
                         "usage: %s [--quick] [--only a1|a16|b|c] [--seconds s] [--set id=value]... [--checksum]\n",
                         argv[0]);
            return 2;
        }
    }
    for (size_t k = 0; k < options.extra.size(); ++k)
        options.extra[k].id = options.extraIds[k].c_str();

    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::File folder = juce::File::createTempFile("bench-data");
    {
        CorvaneTesselProcessor probe(folder);
        for (const Setting& s : options.extra)
            if (!setParameter(probe, s))
            {
                std::fprintf(stderr, "unknown parameter: %s\n", s.id);
                folder.deleteRecursively();
                return 2;
            }
    }

    const std::vector<Setting> heaviest {
        { "o1_uni", 8 },    { "o2_uni", 8 },    { "o1_level", 0.8f }, { "o2_level", 0.5f },
        { "sub", 0.3f },    { "noise", 0.2f },  { "f_type", 0 },      { "drive", 24 },
        { "ch_mix", 0.5f }, { "dl_mix", 0.3f }, { "rv_mix", 0.3f },
    };
    const Workload workloads[] {
        { "a1", "default patch, 1 note", {}, 1, false },
        { "a16", "default patch, 16 notes", {}, 16, false },
        { "b", "heaviest: 16 notes, 2 x unison 8, sub, noise, ladder +24 dB, fx", heaviest, 16, false },
        { "c", "tail: 16 notes released, then release and effect tails", {}, 16, true },
    };

    std::printf("%-8s %-58s %9s %10s %10s %24s\n", "workload", "", "audio", "cpu", "realtime", "per voice-sample");
    for (const Workload& w : workloads)
    {
        if (options.only != nullptr && std::strcmp(options.only, w.name) != 0)
            continue;
        const Result r = run(w, options, folder);
        if (!w.releaseAtStart)
            print(w.name, w.description, r.whole);
        else
        {
            print(w.name, w.description, Figures { r.whole.audioSeconds, r.whole.cpuSeconds, 0.0 });
            print("c-rel", "  of which while voices sounded (attack, then release)", r.voiced);
            print("c-fx", "  of which after the last voice ended (effects alone)", r.effectsOnly);
        }
        if (options.checksum)
            std::printf("%-8s checksum %016llx\n", w.name, static_cast<unsigned long long>(r.checksum.hash));
    }
    folder.deleteRecursively();
    return 0;
}
