// Renders fixed workloads through the processor at 48 kHz in 256-sample blocks, once on every
// lane path this processor supports, and prints each workload's real-time factor (audio seconds
// per CPU second of this thread) on each path side by side, with the widest path's speed-up
// over SSE2. Options: --quick (a fraction of a second in all, for CI), --only <name> (one
// workload, e.g. under callgrind), --path <name> (one lane path), --runs <n> (best of n, each
// path in turn, so that load from elsewhere hits them alike), --seconds <s> (length of the held
// part), --set <id>=<value> (a parameter on top of every workload's own settings; repeatable),
// --checksum (also a hash of every output sample on each path: the paths must agree, and a
// change meant to leave the sound alone can show it left every bit alone). Then the blocks
// crowded with events (w4, e4000), through each format's way in (EventBlocks.h).
#include "bench/ThreadCpuTime.h"
#include "bench/render/EventBlocks.h"
#include "processor/CorvaneTesselProcessor.h"
#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/LanePaths.h"
#include "processor/engine/Renderer.h"
#include "processor/engine/SynthEngine.h"
#include "tests/support/SampleHash.h"
#include "tests/support/WorkloadNotes.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cpuid.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using corvane::CorvaneTesselProcessor;
using corvane::LanePath;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

using corvane::bench::threadCpuSeconds;

std::string cpuModel()
{
    unsigned regs[12] {};
    for (unsigned leaf = 0; leaf < 3; ++leaf)
        if (!__get_cpuid(0x80000002 + leaf, &regs[4 * leaf], &regs[4 * leaf + 1], &regs[4 * leaf + 2],
                         &regs[4 * leaf + 3]))
            return "unknown";
    char brand[49] {};
    std::memcpy(brand, regs, 48);
    std::string model(brand);
    model.erase(0, model.find_first_not_of(' '));
    unsigned a = 0, b = 0, c = 0, d = 0;
    __get_cpuid(1, &a, &b, &c, &d);
    const unsigned family = ((a >> 8) & 0xF) + ((a >> 20) & 0xFF);
    const unsigned modelNumber = ((a >> 4) & 0xF) | (((a >> 16) & 0xF) << 4);
    return model + " (family " + std::to_string(family) + " model " + std::to_string(modelNumber) + ")";
}

struct Setting
{
    std::string id;
    float value;
};

enum class Kind
{
    held,    // notes start and are held
    tail,    // notes start, are released after one block, then ring out
    silence, // one note of a second, then a minute with nothing played
};

struct Workload
{
    const char* name;
    const char* description;
    std::vector<Setting> settings;
    int notes;
    Kind kind;
};

struct Figures
{
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;
    double voiceSamples = 0.0; // active voices x output samples

    void add(double cpu, int voices)
    {
        audioSeconds += blockSize / sampleRate;
        cpuSeconds += cpu;
        voiceSamples += static_cast<double>(voices) * blockSize;
    }
    double realTime() const { return cpuSeconds > 0.0 ? audioSeconds / cpuSeconds : 0.0; }
};

int activeVoices(const CorvaneTesselProcessor& p)
{
    int n = 0;
    for (const auto& v : p.engine->voices)
        n += v.active ? 1 : 0;
    return n;
}

// The parts of a run a workload reports: the whole, and for the tail and silence workloads the
// stretches with and without sounding voices, or with and without sound at all.
enum Part
{
    whole,
    voiced,      // tail: blocks rendered while voices sounded
    effectsOnly, // tail: after the last voice ended
    ringing,     // silence: the note and its effect tails
    quiet,       // silence: once the instance holds nothing but silence
    numParts
};

struct Result
{
    corvane::testing::SampleHash checksum;
    Figures parts[numParts];
    double quietFrom = -1.0; // seconds after the note ended
};

struct Options
{
    double heldSeconds = 10.0;
    double tailSeconds = 21.0;   // one second of release inside, then 20 s of tails
    double silentSeconds = 60.0; // after the note of the silence workload
    double eventSeconds = 2.0;   // of each event workload
    int runs = 1;
    const char* only = nullptr;
    std::vector<LanePath> paths;
    bool checksum = false;
    std::vector<Setting> extra;
};

bool setParameter(CorvaneTesselProcessor& processor, const Setting& s)
{
    auto* parameter = processor.parameters.getParameter(s.id.c_str());
    if (parameter == nullptr)
        return false;
    parameter->setValueNotifyingHost(parameter->convertTo0to1(s.value));
    return true;
}

Result run(const Workload& w, LanePath path, const Options& options, const juce::File& folder)
{
    auto processor = std::make_unique<CorvaneTesselProcessor>(folder);
    for (const Setting& s : w.settings)
        setParameter(*processor, s);
    for (const Setting& s : options.extra)
        setParameter(*processor, s);
    processor->prepareToPlay(sampleRate, blockSize);
    corvane::useLanePath(*processor->engine, path);

    juce::AudioBuffer<float> buffer(2, blockSize);
    corvane::testing::WorkloadNotes chord(w.notes);
    juce::MidiBuffer none;
    const auto blocksOf = [](double seconds) { return static_cast<int>(seconds * sampleRate / blockSize); };
    const int releaseBlock = w.kind == Kind::tail ? 1 : (w.kind == Kind::silence ? blocksOf(1.0) : -1);
    const int blocks = w.kind == Kind::held ? blocksOf(options.heldSeconds)
                     : w.kind == Kind::tail ? blocksOf(options.tailSeconds)
                                            : releaseBlock + blocksOf(options.silentSeconds);

    Result result;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer& midi = b == 0 ? chord.notes : (b == releaseBlock ? chord.noteOffs : none);
        const int voices = activeVoices(*processor);
        const bool silentBefore = corvane::holdsOnlySilence(*processor->engine);
        const double start = threadCpuSeconds();
        processor->processBlock(buffer, midi);
        const double cpu = threadCpuSeconds() - start;
        if (options.checksum)
            for (int channel = 0; channel < 2; ++channel)
                result.checksum.add(buffer.getReadPointer(channel), blockSize);
        const int sounding = std::max(voices, activeVoices(*processor));
        result.parts[whole].add(cpu, sounding);
        if (w.kind == Kind::tail)
            result.parts[sounding > 0 ? voiced : effectsOnly].add(cpu, sounding);
        else if (w.kind == Kind::silence)
        {
            const bool silent = b > releaseBlock && silentBefore && corvane::holdsOnlySilence(*processor->engine);
            if (silent && result.quietFrom < 0.0)
                result.quietFrom = (b - releaseBlock) * blockSize / sampleRate;
            result.parts[silent ? quiet : ringing].add(cpu, sounding);
        }
    }
    return result;
}

// The best of several runs: the least CPU time for each part.
void keepBest(Result& best, const Result& r, bool first)
{
    for (int p = 0; p < numParts; ++p)
        if (first || r.parts[p].cpuSeconds < best.parts[p].cpuSeconds)
            best.parts[p] = r.parts[p];
    best.checksum = r.checksum;
    best.quietFrom = r.quietFrom;
}

void printRow(const char* name, const std::string& description, const std::vector<LanePath>& paths,
              const std::map<LanePath, Result>& results, Part part)
{
    std::printf("%-8s %-62s", name, description.c_str());
    for (const LanePath path : paths)
        std::printf(" %9.1fx", results.at(path).parts[part].realTime());
    const double base = results.at(paths.front()).parts[part].realTime();
    const double widest = results.at(paths.back()).parts[part].realTime();
    if (paths.size() > 1 && paths.front() == LanePath::sse2 && base > 0.0)
        std::printf(" %8.2f", widest / base);
    const Figures& f = results.at(paths.back()).parts[part];
    if (f.voiceSamples > 0.0)
        std::printf(" %9.1f ns", 1e9 * f.cpuSeconds / f.voiceSamples);
    std::printf("\n");
}

void printChecksums(const char* name, const std::vector<LanePath>& paths, const std::map<LanePath, Result>& results)
{
    const uint64_t first = results.at(paths.front()).checksum.hash;
    bool same = true;
    for (const LanePath path : paths)
        same = same && results.at(path).checksum.hash == first;
    if (same)
    {
        std::printf("%-8s checksum %016llx on every path\n", name, static_cast<unsigned long long>(first));
        return;
    }
    std::printf("%-8s checksums DIFFER:", name);
    for (const LanePath path : paths)
        std::printf(" %s %016llx", corvane::lanePathName(path),
                    static_cast<unsigned long long>(results.at(path).checksum.hash));
    std::printf("\n");
}

bool parsePath(const char* name, LanePath& path)
{
    for (const LanePath p : corvane::allLanePaths)
    {
        std::string lower = corvane::lanePathName(p);
        lower.erase(std::remove(lower.begin(), lower.end(), '-'), lower.end());
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        if (lower == name)
        {
            path = p;
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        LanePath path {};
        if (std::strcmp(argv[i], "--quick") == 0)
        {
            options.heldSeconds = 0.05;
            options.tailSeconds = 0.1;
            options.silentSeconds = 0.1;
            options.eventSeconds = 0.05;
        }
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            options.only = argv[++i];
        else if (std::strcmp(argv[i], "--path") == 0 && i + 1 < argc && parsePath(argv[i + 1], path))
        {
            options.paths.push_back(path);
            ++i;
        }
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            options.heldSeconds = options.tailSeconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--silence") == 0 && i + 1 < argc)
            options.silentSeconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--checksum") == 0)
            options.checksum = true;
        else if (std::strcmp(argv[i], "--set") == 0 && i + 1 < argc && std::strchr(argv[i + 1], '=') != nullptr)
        {
            const std::string assignment = argv[++i];
            const size_t equals = assignment.find('=');
            options.extra.push_back(
                { assignment.substr(0, equals), static_cast<float>(std::atof(assignment.c_str() + equals + 1)) });
        }
        else
        {
            std::fprintf(stderr,
                         "usage: %s [--quick] [--only a1|a16|b|c|s|w4|e4000] [--path sse2|avx2|avx512]... [--runs n]"
                         " [--seconds s] [--silence s] [--set id=value]... [--checksum]\n",
                         argv[0]);
            return 2;
        }
    }
    if (options.paths.empty())
        options.paths.assign(std::begin(corvane::allLanePaths), std::end(corvane::allLanePaths));
    std::vector<LanePath> paths;
    for (const LanePath path : options.paths)
        if (corvane::cpuSupports(path))
            paths.push_back(path);
        else
            std::printf("%s: not supported by this processor, skipped\n", corvane::lanePathName(path));
    if (paths.empty())
        return 2;

    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::File folder = juce::File::createTempFile("bench-data");
    {
        CorvaneTesselProcessor probe(folder);
        for (const Setting& s : options.extra)
            if (!setParameter(probe, s))
            {
                std::fprintf(stderr, "unknown parameter: %s\n", s.id.c_str());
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
        { "a1", "default patch, 1 note", {}, 1, Kind::held },
        { "a16", "default patch, 16 notes", {}, 16, Kind::held },
        { "b", "heaviest: 16 notes, 2 x unison 8, sub, noise, ladder +24 dB, fx", heaviest, 16, Kind::held },
        { "c", "tail: 16 notes released, then release and effect tails", {}, 16, Kind::tail },
        { "s", "silence: default patch, a 1 s note, then a minute of nothing", {}, 1, Kind::silence },
    };

    std::printf("CPU: %s; 48 kHz, blocks of %d, real-time factor, best of %d\n", cpuModel().c_str(), blockSize,
                options.runs);
    std::printf("%-8s %-62s", "workload", "");
    for (const LanePath path : paths)
        std::printf(" %10s", corvane::lanePathName(path));
    if (paths.size() > 1 && paths.front() == LanePath::sse2)
        std::printf(" %8s", "x SSE2");
    std::printf(" %12s\n", "voice-sample");
    for (const Workload& w : workloads)
    {
        if (options.only != nullptr && std::strcmp(options.only, w.name) != 0)
            continue;
        std::map<LanePath, Result> results;
        for (int r = 0; r < options.runs; ++r)
            for (const LanePath path : paths)
                keepBest(results[path], run(w, path, options, folder), r == 0);
        printRow(w.name, w.description, paths, results, whole);
        if (w.kind == Kind::tail)
        {
            printRow("c-rel", "  of which while voices sounded (attack, then release)", paths, results, voiced);
            printRow("c-fx", "  of which after the last voice ended (effects alone)", paths, results, effectsOnly);
        }
        else if (w.kind == Kind::silence)
        {
            const double from = results.at(paths.back()).quietFrom;
            printRow("s-ring", "  of which the note and its tails", paths, results, ringing);
            char description[80];
            std::snprintf(description, sizeof description, "  of which silent (from %.1f s after the note ended)",
                          from);
            printRow("s-quiet", description, paths, results, quiet);
        }
        if (options.checksum)
            printChecksums(w.name, paths, results);
    }
    folder.deleteRecursively();
    corvane::bench::printEventWorkloads(options.eventSeconds, options.runs, options.only);
    return 0;
}
