#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/LanePaths.h"
#include "tests/support/SampleHash.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/WorkloadNotes.h"

#include <gtest/gtest.h>

#include <vector>

// The processor's output, bit for bit, pinned: the same bits on every lane path and on every
// system the plug-in is built for (this program also runs under Wine, against the same values).
// The workloads are the render benchmark's, shortened: bench/render's corvane_bench prints these
// hashes with `--checksum --seconds 2 --silence 5` (and, for the last one, the settings it adds
// as `--only a16 --set id=value ...`). A change meant to alter the sound changes them once; one
// meant to leave it alone must not.
namespace corvane
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct Setting
{
    const char* id;
    float value;
};

enum class Kind
{
    held,    // the notes start and are held for 2 s
    tail,    // they are released after one block and ring out, 2 s in all
    silence, // one note of a second, then 5 s of nothing
};

struct Workload
{
    const char* name;
    std::vector<Setting> settings;
    int notes;
    Kind kind;
    const char* hash; // in hexadecimal, as the benchmark prints it
};

const std::vector<Setting> heaviest {
    { "o1_uni", 8 }, { "o2_uni", 8 }, { "o1_level", 0.8f }, { "o2_level", 0.5f }, { "sub", 0.3f },    { "noise", 0.2f },
    { "f_type", 0 }, { "drive", 24 }, { "ch_mix", 0.5f },   { "dl_mix", 0.3f },   { "rv_mix", 0.3f },
};

// What the default patch leaves out: the sine and square waves, a state-variable filter, the
// free-running LFO on pitch, cutoff and pulse width, and glide.
const std::vector<Setting> sinesAndModulation {
    { "o1_wave", 3 },   { "o2_wave", 1 },  { "f_type", 2 },    { "lfo_retrig", 0 }, { "lfo_wave", 1 },
    { "lfo_pitch", 1 }, { "lfo_cut", 24 }, { "lfo_pw", 0.3f }, { "glide", 30 },
};

const Workload workloads[] {
    { "a1", {}, 1, Kind::held, "72198f3d350cfe11" },
    { "a16", {}, 16, Kind::held, "511dc7cab60f5e57" },
    { "b", heaviest, 16, Kind::held, "a013eb9775965672" },
    { "c", {}, 16, Kind::tail, "4bf53ba7df6fac40" },
    { "s", {}, 1, Kind::silence, "171bff2e8caeee93" },
    { "a16 with sines and modulation", sinesAndModulation, 16, Kind::held, "414e07dc67ae0d6b" },
};

testing::SampleHash renderHash(const Workload& w, LanePath path)
{
    testing::TestProcessor processor;
    for (const Setting& s : w.settings)
        processor.setPlain(s.id, s.value);
    processor->prepareToPlay(sampleRate, blockSize);
    EXPECT_TRUE(useLanePath(*processor->engine, path));

    juce::AudioBuffer<float> buffer(2, blockSize);
    corvane::testing::WorkloadNotes chord(w.notes);
    juce::MidiBuffer none;
    const auto blocksOf = [](double seconds) { return static_cast<int>(seconds * sampleRate / blockSize); };
    const int releaseBlock = w.kind == Kind::tail ? 1 : (w.kind == Kind::silence ? blocksOf(1.0) : -1);
    const int blocks = w.kind == Kind::silence ? releaseBlock + blocksOf(5.0) : blocksOf(2.0);

    testing::SampleHash hash;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer& midi = b == 0 ? chord.notes : (b == releaseBlock ? chord.noteOffs : none);
        processor->processBlock(buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            hash.add(buffer.getReadPointer(channel), blockSize);
    }
    return hash;
}

TEST(ProcessorOutputBits, BenchmarkWorkloadsGiveThePinnedBitsOnEveryPath)
{
    for (const Workload& w : workloads)
        for (const LanePath path : allLanePaths)
        {
            if (!cpuSupports(path))
                continue;
            EXPECT_EQ(renderHash(w, path).hex(), w.hash) << w.name << " on " << lanePathName(path);
        }
}
} // namespace
} // namespace corvane
