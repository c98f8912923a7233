/*
 * Lists the plug-in's parameters, one ParameterRow each, in a fixed order: 56 rows, from the first
 * oscillator's wave to the master level. The table is an inline constant in a header, so every
 * file that includes it shares one definition.
 */
#pragma once

namespace corvane::testing
{
// One parameter as a host sees it. All three fields point at string literals and own no copies.
struct ParameterRow
{
    // The identifier a parameter is looked up by, as TestProcessor::parameter does; that lookup
    // throws for an identifier the processor lacks.
    const char* id;
    // The display name, spelled out where the identifier abbreviates, such as "Osc 1 Pulse Width"
    // for o1_pw.
    const char* name;
    // Text with units and precision exactly as displayed, such as "1.8 kHz" or "600.0 ms". A value
    // that formats as "0" rather than "0.0 ct" therefore differs from it.
    const char* defaultText;
};

// Host order, display names and default texts as a host shows them.
inline const ParameterRow parameterTable[] {
    { "o1_wave", "Osc 1 Wave", "Saw" },
    { "o1_oct", "Osc 1 Octave", "0" },
    { "o1_semi", "Osc 1 Semitone", "0 st" },
    { "o1_fine", "Osc 1 Fine", "0.0 ct" },
    { "o1_level", "Osc 1 Level", "80%" },
    { "o1_pw", "Osc 1 Pulse Width", "50%" },
    { "o1_uni", "Osc 1 Unison", "5" },
    { "o1_detune", "Osc 1 Detune", "22.0 ct" },
    { "o1_spread", "Osc 1 Spread", "80%" },
    { "o2_wave", "Osc 2 Wave", "Square" },
    { "o2_oct", "Osc 2 Octave", "-1" },
    { "o2_semi", "Osc 2 Semitone", "0 st" },
    { "o2_fine", "Osc 2 Fine", "4.0 ct" },
    { "o2_level", "Osc 2 Level", "35%" },
    { "o2_pw", "Osc 2 Pulse Width", "50%" },
    { "o2_uni", "Osc 2 Unison", "1" },
    { "o2_detune", "Osc 2 Detune", "0.0 ct" },
    { "o2_spread", "Osc 2 Spread", "0%" },
    { "sub", "Sub", "20%" },
    { "noise", "Noise", "0%" },
    { "f_type", "Filter Type", "LP 24 (Ladder)" },
    { "cutoff", "Cutoff", "1.8 kHz" },
    { "res", "Resonance", "25%" },
    { "drive", "Drive", "3.0 dB" },
    { "keytrk", "Key Track", "50%" },
    { "f_env", "Filter Env Amount", "30.0 st" },
    { "vel_cut", "Velocity > Cutoff", "12.0 st" },
    { "aenv_a", "Amp Attack", "4.0 ms" },
    { "aenv_d", "Amp Decay", "600.0 ms" },
    { "aenv_s", "Amp Sustain", "75%" },
    { "aenv_r", "Amp Release", "350.0 ms" },
    { "fenv_a", "Filter Attack", "2.0 ms" },
    { "fenv_d", "Filter Decay", "450.0 ms" },
    { "fenv_s", "Filter Sustain", "25%" },
    { "fenv_r", "Filter Release", "400.0 ms" },
    { "vel_amp", "Velocity > Amp", "50%" },
    { "lfo_wave", "LFO Shape", "Sine" },
    { "lfo_rate", "LFO Rate", "5.00 Hz" },
    { "lfo_retrig", "LFO Key Retrigger", "On" },
    { "lfo_pitch", "LFO > Pitch", "0.00 st" },
    { "lfo_cut", "LFO > Cutoff", "0.0 st" },
    { "lfo_pw", "LFO > Pulse Width", "0.00" },
    { "mode", "Voice Mode", "Poly" },
    { "glide", "Glide", "0 ms" },
    { "bend", "Bend Range", "2 st" },
    { "ch_mix", "Chorus Mix", "35%" },
    { "ch_rate", "Chorus Rate", "0.60 Hz" },
    { "ch_depth", "Chorus Depth", "50%" },
    { "dl_mix", "Delay Mix", "15%" },
    { "dl_time", "Delay Time", "375 ms" },
    { "dl_fb", "Delay Feedback", "35%" },
    { "rv_mix", "Reverb Mix", "20%" },
    { "rv_size", "Reverb Size", "1.00x" },
    { "rv_decay", "Reverb Decay", "2.50 s" },
    { "rv_damp", "Reverb Damping", "50%" },
    { "master", "Master", "0.0 dB" },
};
} // namespace corvane::testing
