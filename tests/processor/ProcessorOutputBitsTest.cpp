#include "processor/engine/EngineLifecycle.h"
#include "processor/engine/LanePaths.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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
    uint64_t hash;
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
    { "a1", {}, 1, Kind::held, 0x72198f3d350cfe11ull },
    { "a16", {}, 16, Kind::held, 0x511dc7cab60f5e57ull },
    { "b", heaviest, 16, Kind::held, 0xa013eb9775965672ull },
    { "c", {}, 16, Kind::tail, 0x4bf53ba7df6fac40ull },
    { "s", {}, 1, Kind::silence, 0x171bff2e8caeee93ull },
    { "a16 with sines and modulation", sinesAndModulation, 16, Kind::held, 0x414e07dc67ae0d6bull },
};

// FNV-1a over the samples' bit patterns, as the benchmark hashes them.
struct Fnv1a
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

uint64_t renderHash(const Workload& w, LanePath path)
{
    testing::TestProcessor processor;
    for (const Setting& s : w.settings)
        processor.setPlain(s.id, s.value);
    processor->prepareToPlay(sampleRate, blockSize);
    EXPECT_TRUE(useLanePath(*processor->engine, path));

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer notes, noteOffs, none;
    for (int k = 0; k < w.notes; ++k)
    {
        const int note = w.notes == 1 ? 60 : 36 + 3 * k; // spread over four octaves
        notes.addEvent(juce::MidiMessage::noteOn(1, note, 0.8f), 0);
        noteOffs.addEvent(juce::MidiMessage::noteOff(1, note), 0);
    }
    const auto blocksOf = [](double seconds) { return static_cast<int>(seconds * sampleRate / blockSize); };
    const int releaseBlock = w.kind == Kind::tail ? 1 : (w.kind == Kind::silence ? blocksOf(1.0) : -1);
    const int blocks = w.kind == Kind::silence ? releaseBlock + blocksOf(5.0) : blocksOf(2.0);

    Fnv1a hash;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer& midi = b == 0 ? notes : (b == releaseBlock ? noteOffs : none);
        processor->processBlock(buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            hash.add(buffer.getReadPointer(channel), blockSize);
    }
    return hash.hash;
}

std::string hex(uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(ProcessorOutputBits, BenchmarkWorkloadsGiveThePinnedBitsOnEveryPath)
{
    for (const Workload& w : workloads)
        for (const LanePath path : allLanePaths)
        {
            if (!cpuSupports(path))
                continue;
            EXPECT_EQ(hex(renderHash(w, path)), hex(w.hash)) << w.name << " on " << lanePathName(path);
        }
}
} // namespace
} // namespace corvane
