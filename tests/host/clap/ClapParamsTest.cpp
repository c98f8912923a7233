/*
 * Checks the parameters extension a loaded plug-in offers a host: the ordered layout with hashed
 * IDs, names, flags, plain ranges and defaults, conversion between values and text, and how flush
 * and process apply host value events. The ClapParams fixture makes a fresh PluginInstance per
 * test from loadedModule() and binds its params table, so every test calls the same C function
 * pointers a host calls. The expected table fixes the index order that later tests use when they
 * ask for info by position, such as index 21 for cutoff and 55 for master.
 */
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
// One row of the layout a host should see: the string whose parameterHash must be the clap_id, the
// exact display name, and whether CLAP_PARAM_IS_STEPPED must be set.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    // Only the stepped flag differs per row; automatable, and the absence of hidden, read-only and
    // bypass, are checked for every row alike.
    bool stepped;
};

// Host order, IDs, names and kinds as a host shows them; projects depend on every one.
const ExpectedParameter expected[] {
    { "o1_wave", "Osc 1 Wave", true },
    { "o1_oct", "Osc 1 Octave", true },
    { "o1_semi", "Osc 1 Semitone", true },
    { "o1_fine", "Osc 1 Fine", false },
    { "o1_level", "Osc 1 Level", false },
    { "o1_pw", "Osc 1 Pulse Width", false },
    { "o1_uni", "Osc 1 Unison", true },
    { "o1_detune", "Osc 1 Detune", false },
    { "o1_spread", "Osc 1 Spread", false },
    { "o2_wave", "Osc 2 Wave", true },
    { "o2_oct", "Osc 2 Octave", true },
    { "o2_semi", "Osc 2 Semitone", true },
    { "o2_fine", "Osc 2 Fine", false },
    { "o2_level", "Osc 2 Level", false },
    { "o2_pw", "Osc 2 Pulse Width", false },
    { "o2_uni", "Osc 2 Unison", true },
    { "o2_detune", "Osc 2 Detune", false },
    { "o2_spread", "Osc 2 Spread", false },
    { "sub", "Sub", false },
    { "noise", "Noise", false },
    { "f_type", "Filter Type", true },
    { "cutoff", "Cutoff", false },
    { "res", "Resonance", false },
    { "drive", "Drive", false },
    { "keytrk", "Key Track", false },
    { "f_env", "Filter Env Amount", false },
    { "vel_cut", "Velocity > Cutoff", false },
    { "aenv_a", "Amp Attack", false },
    { "aenv_d", "Amp Decay", false },
    { "aenv_s", "Amp Sustain", false },
    { "aenv_r", "Amp Release", false },
    { "fenv_a", "Filter Attack", false },
    { "fenv_d", "Filter Decay", false },
    { "fenv_s", "Filter Sustain", false },
    { "fenv_r", "Filter Release", false },
    { "vel_amp", "Velocity > Amp", false },
    { "lfo_wave", "LFO Shape", true },
    { "lfo_rate", "LFO Rate", false },
    { "lfo_retrig", "LFO Key Retrigger", true },
    { "lfo_pitch", "LFO > Pitch", false },
    { "lfo_cut", "LFO > Cutoff", false },
    { "lfo_pw", "LFO > Pulse Width", false },
    { "mode", "Voice Mode", true },
    { "glide", "Glide", false },
    { "bend", "Bend Range", true },
    { "ch_mix", "Chorus Mix", false },
    { "ch_rate", "Chorus Rate", false },
    { "ch_depth", "Chorus Depth", false },
    { "dl_mix", "Delay Mix", false },
    { "dl_time", "Delay Time", false },
    { "dl_fb", "Delay Feedback", false },
    { "rv_mix", "Reverb Mix", false },
    { "rv_size", "Reverb Size", false },
    { "rv_decay", "Reverb Decay", false },
    { "rv_damp", "Reverb Damping", false },
    { "master", "Master", false },
};

// params is declared after instance, so it is bound only once the instance exists; params() throws
// when the plug-in has no parameters extension, which fails the test during setup.
class ClapParams : public ::testing::Test
{
protected:
    PluginInstance instance { loadedModule() };
    const clap_plugin_params_t& params = instance.params();

    // A refused get_info is a non-fatal failure; the zero-initialised struct still comes back, so
    // later checks fail on zeros rather than on uninitialised memory.
    clap_param_info_t info(uint32_t index)
    {
        clap_param_info_t result {};
        EXPECT_TRUE(params.get_info(instance.get(), index, &result));
        return result;
    }
};
} // namespace

TEST_F(ClapParams, HostSeesTheLayoutInOrderUnderHashedIds)
{
    // Fatal here so the loop never asks for an index the plug-in does not have.
    ASSERT_EQ(params.count(instance.get()), std::size(expected));
    // Distinct IDs are collected so a hash collision shows up at the end as fewer than 56 entries.
    std::set<clap_id> ids;
    for (uint32_t i = 0; i < std::size(expected); ++i)
    {
        const auto p = info(i);
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(p.id, parameterHash(expected[i].id));
        // CLAP_INVALID_ID means no parameter to a host, so no name may hash to it.
        EXPECT_NE(p.id, CLAP_INVALID_ID);
        EXPECT_STREQ(p.name, expected[i].name);
        // An empty module puts every parameter at the root of a host's tree.
        EXPECT_STREQ(p.module, "");
        EXPECT_EQ((p.flags & CLAP_PARAM_IS_STEPPED) != 0, expected[i].stepped);
        EXPECT_NE(p.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        EXPECT_EQ(p.flags & (CLAP_PARAM_IS_HIDDEN | CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_BYPASS), 0u);
        // The range must not be empty and the default must lie inside it, bounds included.
        EXPECT_LT(p.min_value, p.max_value);
        EXPECT_GE(p.default_value, p.min_value);
        EXPECT_LE(p.default_value, p.max_value);
        // A new instance starts on the defaults, set through the framework's normalised form,
        // which may move a float value by a step of its last bit.
        EXPECT_FLOAT_EQ(static_cast<float>(instance.value(p.id)), static_cast<float>(p.default_value));
        ids.insert(p.id);
    }
    EXPECT_EQ(ids.size(), std::size(expected));

    clap_param_info_t beyond {};
    // Index 56 is one past the last entry, so get_info must refuse it.
    EXPECT_FALSE(params.get_info(instance.get(), static_cast<uint32_t>(std::size(expected)), &beyond));
}

// Positions in the cases table follow the order in expected; the rows mix linear, stepped, skewed
// and decibel ranges.
TEST_F(ClapParams, RangesAndDefaultsArePlainValues)
{
    // Defaults are the layout's own plain values, exactly: no trip through the normalised form.
    struct Case
    {
        uint32_t index;
        double min, max;
        float defaultValue;
    };
    const Case cases[] {
        { 0, 0, 3, 0 },          // o1_wave: four wave names
        { 10, -3, 3, -1 },       // o2_oct
        { 13, 0, 1, 0.35f },     // o2_level
        { 21, 20, 20000, 1800 }, // cutoff, skewed
        { 28, 1, 20000, 600 },   // aenv_d, skewed, from the envelope's seconds
        { 38, 0, 1, 1 },         // lfo_retrig: on
        { 44, 0, 24, 2 },        // bend
        { 46, 0.05f, 5, 0.6f },  // ch_rate, skewed
        { 50, 0, 0.95f, 0.35f }, // dl_fb
        { 55, -36, 12, 0 },      // master in dB
    };
    for (const auto& c : cases)
    {
        const auto p = info(c.index);
        SCOPED_TRACE(p.name);
        // Bounds are compared after a trip through float, so 0.05 is expected as the float nearest
        // 0.05 widened to double, not the double 0.05; defaults are floats in the table and must
        // match bit for bit.
        EXPECT_EQ(p.min_value, static_cast<double>(static_cast<float>(c.min)));
        EXPECT_EQ(p.max_value, static_cast<double>(static_cast<float>(c.max)));
        EXPECT_EQ(p.default_value, static_cast<double>(c.defaultValue));
    }
}

// Covers every parameter, so a new parameter is checked without a new row.
TEST_F(ClapParams, DefaultTextsRoundTripThroughTheParametersOwnConverters)
{
    for (uint32_t i = 0; i < params.count(instance.get()); ++i)
    {
        const auto p = info(i);
        SCOPED_TRACE(p.name);
        const auto text = instance.text(p.id, p.default_value);
        // Fatal, as parsing an empty text would prove nothing.
        ASSERT_FALSE(text.empty());
        double back = 0.0;
        ASSERT_TRUE(params.text_to_value(instance.get(), p.id, text.c_str(), &back));
        // Rendering the parsed value again must give the same text even if back differs slightly
        // from the default; back must also lie within 1% of the span, for cutoff 0.01 × 19980 ≈
        // 200 Hz.
        EXPECT_EQ(instance.text(p.id, back), text);
        // Texts round to their shown decimals: the value comes back within that rounding.
        EXPECT_NEAR(back, p.default_value, 0.01 * (p.max_value - p.min_value));
    }
}

// Texts and text entry follow the parameter's own rules on the plain value the host speaks
// of, not on that value moved through the normalised form.
TEST_F(ClapParams, TextsAreTheSynthesizersOwnOfThePlainValue)
{
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };
    // Rows pin unit switches and rounding edges: 999.97 Hz rounds to 1000.0 yet stays in Hz while
    // 1800 shows in kHz, -0.05 dB shows as -0.1 but -0.04 as 0.0, and values outside a range show
    // that of the bound, master at 40 as 12.0 dB and aenv_a at 0.1 as 0.5 ms.
    const Case cases[] {
        { "cutoff", 1800.0, "1.8 kHz" }, { "cutoff", 440.0, "440.0 Hz" }, { "cutoff", 999.97, "1000.0 Hz" },
        { "o1_level", 0.8, "80%" },      { "o1_wave", 2.0, "Triangle" },  { "lfo_retrig", 0.0, "Off" },
        { "o1_semi", -7.0, "-7 st" },    { "master", -6.0, "-6.0 dB" },   { "master", -0.05, "-0.1 dB" },
        { "master", -0.04, "0.0 dB" },   { "f_env", -0.05, "-0.1 st" },   { "aenv_d", 1000.95, "1001.0 ms" },
        { "master", 40.0, "12.0 dB" },   { "aenv_a", 0.1, "0.5 ms" },     { "lfo_rate", 0.02, "0.02 Hz" },
    };
    // The ID is hashed as a host would use it, and the plain value goes in unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(instance.text(parameterHash(c.id), c.value), c.text) << c.id << " at " << c.value;
}

TEST_F(ClapParams, TextEntryGivesThePlainValueItNames)
{
    struct Case
    {
        const char* id;
        const char* text;
        float value;
    };
    // The last row ends in a sequence cut short, which a reader of the raw bytes follows past the end.
    const Case cases[] {
        { "cutoff", "800", 800.0f },   { "cutoff", "2.5 kHz", 2500.0f }, { "cutoff", "kHz", 1800.0f },
        { "cutoff", "30k", 20000.0f }, { "aenv_a", "12.5 ms", 12.5f },   { "o1_level", "35%", 0.35f },
        { "master", "abc", 0.0f },     { "master", "-100", -36.0f },     { "dl_time", "", 375.0f },
        { "o1_wave", "Sine", 3.0f },   { "o1_uni", "2.5", 3.0f },        { "lfo_retrig", "Off", 0.0f },
        { "mode", "Mono\xF0", 0.0f },  { "lfo_retrig", "on\xE2", 0.0f }, { "lfo_retrig", "\xF0", 0.0f },
    };
    // Rows pin the fallbacks: text with no number gives a set value, such as cutoff's default 1800
    // for "kHz" and master's 0 for "abc"; numbers beyond a bound are held to it, "30k" to 20000
    // and "-100" to -36; stepped values come out whole, "2.5" unison as 3; a wave name gives its
    // index, Sine as 3.
    for (const auto& c : cases)
    {
        // Starts at -1, which no row expects, so a call that reports success without writing is
        // caught.
        double value = -1.0;
        ASSERT_TRUE(params.text_to_value(instance.get(), parameterHash(c.id), c.text, &value)) << c.id;
        EXPECT_EQ(value, static_cast<double>(c.value)) << c.id << " from \"" << c.text << "\"";
    }
}

TEST_F(ClapParams, TextIsCutToTheHostsBuffer)
{
    // Filled with non-zero bytes so the check passes only if the plug-in writes the terminator
    // itself: with 4 bytes, "Triangle" must come back as three characters plus the terminator.
    char small[4] = { 'x', 'x', 'x', 'x' };
    ASSERT_TRUE(params.value_to_text(instance.get(), parameterHash("o1_wave"), 2.0, small, sizeof(small)));
    EXPECT_STREQ(small, "Tri");
}

TEST_F(ClapParams, UnknownIdsAndBadArgumentsAreRefused)
{
    // A name outside the layout, hashed the same way as real ones.
    const clap_id unknown = parameterHash("no_such_param");
    double value = 0.0;
    char text[32];
    EXPECT_FALSE(params.get_value(instance.get(), unknown, &value));
    EXPECT_FALSE(params.value_to_text(instance.get(), unknown, 0.0, text, sizeof(text)));
    EXPECT_FALSE(params.text_to_value(instance.get(), unknown, "1", &value));
    // A NaN plain value and a null text are refused even for a known parameter.
    EXPECT_FALSE(params.value_to_text(instance.get(), parameterHash("cutoff"), std::nan(""), text, sizeof(text)));
    EXPECT_FALSE(params.text_to_value(instance.get(), parameterHash("cutoff"), nullptr, &value));
}

TEST_F(ClapParams, FlushAppliesHostValuesWithoutEchoingThem)
{
    const auto cutoff = parameterHash("cutoff");
    const auto wave = parameterHash("o2_wave");
    // The last event for cutoff wins, and the master event in space 7 is skipped, so master keeps
    // its default 0.
    InputEvents in;
    in.paramValue(0, cutoff, 5000.0)
        .paramValue(0, wave, 2.0)
        .paramValue(0, cutoff, 640.0)                      // the last value of a parameter wins
        .paramValue(0, parameterHash("master"), -12.0, 7); // another event space: not ours
    OutputEvents out;
    params.flush(instance.get(), in.list(), out.list());

    EXPECT_NEAR(instance.value(cutoff), 640.0, 0.01);
    EXPECT_EQ(instance.value(wave), 2.0);
    EXPECT_EQ(instance.value(parameterHash("master")), 0.0);
    // Values the parameters could hold produce no output events and no flush request.
    EXPECT_TRUE(out.received().empty());
    EXPECT_EQ(instance.host().flushRequests, 0);
}

// The host is told what the parameter kept, or it would go on showing the value it sent.
TEST_F(ClapParams, OutOfRangeAndNonFiniteHostValuesAreContainedAndReportedBack)
{
    const auto cutoff = parameterHash("cutoff");
    const auto octave = parameterHash("o1_oct");
    InputEvents in;
    // 1e9 is held to cutoff's 20000 maximum and -50 to the octave's -3 minimum.
    in.paramValue(0, cutoff, 1.0e9).paramValue(0, octave, -50.0);
    OutputEvents out;
    params.flush(instance.get(), in.list(), out.list());
    EXPECT_NEAR(instance.value(cutoff), 20000.0, 0.5);
    EXPECT_EQ(instance.value(octave), -3.0);
    // One report per held parameter, in input order, carrying the value actually kept.
    ASSERT_EQ(out.received().size(), 2u);
    EXPECT_EQ(out.received()[0].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(out.received()[0].id, cutoff);
    EXPECT_EQ(out.received()[0].value, instance.value(cutoff));
    EXPECT_EQ(out.received()[1].id, octave);
    EXPECT_EQ(out.received()[1].value, -3.0);

    InputEvents broken;
    // Neither NaN nor infinity moves cutoff from 20000, and only one report goes out for the two
    // events.
    broken.paramValue(0, cutoff, std::nan("")).paramValue(0, cutoff, INFINITY);
    OutputEvents kept;
    params.flush(instance.get(), broken.list(), kept.list());
    EXPECT_NEAR(instance.value(cutoff), 20000.0, 0.5);
    ASSERT_EQ(kept.received().size(), 1u) << "only the last of a parameter's values is what the host ends on";
    EXPECT_EQ(kept.received()[0].value, instance.value(cutoff));

    InputEvents corrected;
    // 9 would be held, but the later 1 fits, so the parameter ends on the host's own value and
    // nothing is reported.
    corrected.paramValue(0, octave, 9.0).paramValue(0, octave, 1.0);
    OutputEvents none;
    params.flush(instance.get(), corrected.list(), none.list());
    EXPECT_EQ(instance.value(octave), 1.0);
    EXPECT_TRUE(none.received().empty());
    EXPECT_EQ(instance.host().flushRequests, 0) << "reported in the flush itself";
}

TEST_F(ClapParams, ProcessAppliesValueEventsBeforeTheBlock)
{
    // process needs an active instance; 64 frames is also the block's maximum.
    ASSERT_TRUE(instance.activate(48000.0, 64));
    const auto master = parameterHash("master");
    InputEvents in;
    // Frame 63 is the last frame of the block, yet the value is read only after the call returns.
    in.paramValue(63, master, -24.0);
    OutputEvents out;
    EXPECT_EQ(instance.process(64, in, &out), CLAP_PROCESS_CONTINUE);
    EXPECT_NEAR(instance.value(master), -24.0, 1.0e-4);
    EXPECT_TRUE(out.received().empty());
}
