/*
 * Gives the string IDs of each oscillator's and envelope's parameters as tables, so the layout and
 * the snapshot reader reach the same IDs through the same field names.
 */
#pragma once

// The parameter IDs that the layout, the engine's snapshot and the editor all read.
namespace corvane
{
struct OscParamIds
{
    const char* wave;
    const char* octave;
    const char* semitone;
    const char* fine;
    const char* level;
    const char* pulseWidth;
    const char* unison;
    const char* detune;
    const char* spread;
};

struct EnvParamIds
{
    const char* attack;
    const char* decay;
    const char* sustain;
    const char* release;
};

// Fields fill in declaration order, so each string must sit in its field's slot.
inline constexpr OscParamIds osc1ParamIds { "o1_wave", "o1_oct", "o1_semi",   "o1_fine",  "o1_level",
                                            "o1_pw",   "o1_uni", "o1_detune", "o1_spread" };
inline constexpr OscParamIds osc2ParamIds { "o2_wave", "o2_oct", "o2_semi",   "o2_fine",  "o2_level",
                                            "o2_pw",   "o2_uni", "o2_detune", "o2_spread" };
inline constexpr EnvParamIds ampEnvParamIds { "aenv_a", "aenv_d", "aenv_s", "aenv_r" };
inline constexpr EnvParamIds filterEnvParamIds { "fenv_a", "fenv_d", "fenv_s", "fenv_r" };

// Sizes the snapshot's table of value cells and must equal the number of parameters the layout
// adds.
inline constexpr int numParameters = 56;
} // namespace corvane
