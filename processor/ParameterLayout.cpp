/*
 * Declares the plug-in's parameters and keeps a table of text converters for the float ones. Each
 * float helper (linear, skewed, percent) fixes a range shape and passes through addFloat. addFloat
 * stores the converters in the map and wraps copies of them as the parameter's own text functions.
 * Integer, choice and switch parameters go straight to the framework. createParameterLayout hands
 * a built layout's parameters to the caller, while plainFloatTexts builds a second layout once and
 * keeps only its converter map.
 */
#include "processor/ParameterLayout.h"

#include "processor/ParameterIds.h"
#include "processor/ParameterText.h"
#include "processor/engine/SynthParams.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace corvane
{
const juce::StringArray waveNames { "Saw", "Square", "Triangle", "Sine" };

namespace
{
using ToText = std::function<std::string(float)>;
using FromText = std::function<float(const std::string&, float)>;

// What the layout is built into: the framework's parameters, and beside them the plain-value
// converters of the float ones, which the parameters keep out of reach.
struct Layout
{
    juce::AudioProcessorValueTreeState::ParameterLayout parameters;
    // Keyed by parameter ID; only float parameters get an entry.
    std::map<juce::String, PlainFloatTexts> floatTexts;

    template <typename Parameter>
    void add(std::unique_ptr<Parameter> parameter)
    {
        parameters.add(std::move(parameter));
    }
};

constexpr const char* filterTypeNames[] { "LP 24 (Ladder)", "LP 12", "BP 12", "HP 12" };
constexpr const char* lfoShapeNames[] { "Sine", "Triangle", "Saw", "Square", "Sample & Hold" };
constexpr const char* voiceModeNames[] { "Poly", "Mono (Legato)" };

// The array length is deduced, so adding a name to a table needs no count elsewhere.
template <size_t N>
juce::StringArray toStringArray(const char* const (&names)[N])
{
    juce::StringArray result;
    for (const char* name : names)
        result.add(juce::String::fromUTF8(name));
    return result;
}

void addFloat(Layout& layout, const char* id, const juce::String& name, juce::NormalisableRange<float> range,
              float defaultValue, ToText toText, FromText fromText)
{
    // The map gets copies of the converters before the lambdas below move the originals in; after
    // the move these arguments would be empty. A repeated ID overwrites its map entry.
    layout.floatTexts[id] = PlainFloatTexts { toText, fromText, defaultValue };
    auto attributes =
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction([toText = std::move(toText)](float value, int) {
                return juce::String::fromUTF8(toText(value).c_str());
            })
            .withValueFromStringFunction([fromText = std::move(fromText), defaultValue](const juce::String& text) {
                return fromText(text.toStdString(), defaultValue);
            });
    layout.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                           attributes));
}

// The suffix pointer is kept, not copied; every caller here passes a string literal.
ToText decimalsText(int decimals, const char* suffix)
{
    return [decimals, suffix](float value) { return formatWithDecimals(value, decimals, suffix); };
}

void linear(Layout& layout, const char* id, const juce::String& name, float minimum, float maximum, float defaultValue,
            const char* suffix, int decimals)
{
    addFloat(layout, id, name, juce::NormalisableRange<float>(minimum, maximum), defaultValue,
             decimalsText(decimals, suffix), plainFromText);
}

void skewed(Layout& layout, const char* id, const juce::String& name, float minimum, float maximum, float defaultValue,
            const char* suffix, int decimals)
{
    addFloat(layout, id, name, skewedRange(minimum, maximum), defaultValue, decimalsText(decimals, suffix),
             plainFromText);
}

// The plain value is a fraction from 0 to maximum, shown as a percentage; the delay feedback
// passes 0.95 to cap it below 1.
void percent(Layout& layout, const char* id, const juce::String& name, float defaultValue, float maximum = 1.0f)
{
    addFloat(layout, id, name, juce::NormalisableRange<float>(0.0f, maximum), defaultValue, percentToText,
             percentFromText);
}

// Integer parameters get no converter entry, so plainFloatTexts returns null for them; unreadable
// text becomes 0, not the default.
void integer(Layout& layout, const char* id, const juce::String& name, int defaultValue, int minimum, int maximum,
             const char* suffix)
{
    auto attributes =
        juce::AudioParameterIntAttributes()
            .withStringFromValueFunction(
                [suffix](int value, int) { return juce::String::fromUTF8(integerToText(value, suffix).c_str()); })
            .withValueFromStringFunction([](const juce::String& text) { return integerFromText(text.toStdString()); });
    layout.add(std::make_unique<juce::AudioParameterInt>(juce::ParameterID { id, 1 }, name, minimum, maximum,
                                                         defaultValue, attributes));
}

void addChoice(Layout& layout, const char* id, const juce::String& name, const juce::StringArray& choices,
               int defaultIndex)
{
    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { id, 1 }, name, choices, defaultIndex));
}

// The nine adds follow the same field order that the snapshot's oscillator reader walks.
void addOscillator(Layout& layout, const OscParamIds& ids, const juce::String& group, const OscParams& defaults)
{
    addChoice(layout, ids.wave, group + " Wave", juce::StringArray(waveNames), defaults.wave);
    integer(layout, ids.octave, group + " Octave", defaults.octave, -3, 3, "");
    integer(layout, ids.semitone, group + " Semitone", defaults.semitone, -12, 12, " st");
    linear(layout, ids.fine, group + " Fine", -100.0f, 100.0f, defaults.fine, " ct", 1);
    percent(layout, ids.level, group + " Level", defaults.level);
    percent(layout, ids.pulseWidth, group + " Pulse Width", defaults.pulseWidth);
    integer(layout, ids.unison, group + " Unison", defaults.unison, 1, 8, "");
    linear(layout, ids.detune, group + " Detune", 0.0f, 100.0f, defaults.detune, " ct", 1);
    percent(layout, ids.spread, group + " Spread", defaults.spread);
}

// Engine defaults are in seconds and the parameters in milliseconds; a default of 0.25 s becomes
// 250 ms, and one outside the range is pulled to its nearer edge.
float millisecondsIn(float seconds, float minimum, float maximum)
{
    return std::clamp(seconds * 1000.0f, minimum, maximum);
}

void addEnvelope(Layout& layout, const EnvParamIds& ids, const juce::String& group, const EnvParams& defaults)
{
    skewed(layout, ids.attack, group + " Attack", 0.5f, 10000.0f, millisecondsIn(defaults.attack, 0.5f, 10000.0f),
           " ms", 1);
    skewed(layout, ids.decay, group + " Decay", 1.0f, 20000.0f, millisecondsIn(defaults.decay, 1.0f, 20000.0f), " ms",
           1);
    percent(layout, ids.sustain, group + " Sustain", defaults.sustain);
    skewed(layout, ids.release, group + " Release", 2.0f, 20000.0f, millisecondsIn(defaults.release, 2.0f, 20000.0f),
           " ms", 1);
}
} // namespace

// Maps a normalised proportion p to minimum + length * p^4 and back by two square roots. For
// 20..20000 Hz, p = 0.5 gives 20 + 19980 * 0.0625 = 1268.75 Hz, and 1800 Hz gives t = 1780 / 19980
// ≈ 0.0891, whose fourth root is about 0.546.
juce::NormalisableRange<float> skewedRange(float minimum, float maximum)
{
    // Captured in double: for 0.02..30 the float difference would lose about 5e-7.
    const double start = static_cast<double>(minimum);
    const double length = static_cast<double>(maximum) - static_cast<double>(minimum);

    // The exponent is 4: squares and square roots are correctly rounded on every system, where a
    // library's pow may differ in the last bit, and these values reach the sound.
    juce::NormalisableRange<float> range(
        minimum, maximum,
        [start, length](float, float, float proportion) {
            const double p = static_cast<double>(proportion);
            const double squared = p * p;
            return static_cast<float>(start + length * (squared * squared));
        },
        [start, length](float, float, float value) {
            // The clamp sends a value outside the range to the nearer end and keeps the square
            // roots off negative input.
            const double t = std::clamp((static_cast<double>(value) - start) / length, 0.0, 1.0);
            return static_cast<float>(std::sqrt(std::sqrt(t)));
        },
        [](float, float, float value) { return value; });
    range.interval = 0.0f;
    return range;
}

namespace
{
Layout buildLayout()
{
    // Oscillator and envelope defaults come from the engine's default-constructed parameters so
    // both start alike; the other defaults are written out here.
    const SynthParams defaults;
    Layout layout;

    addOscillator(layout, osc1ParamIds, "Osc 1", defaults.osc1);
    addOscillator(layout, osc2ParamIds, "Osc 2", defaults.osc2);
    percent(layout, "sub", "Sub", 0.2f);
    percent(layout, "noise", "Noise", 0.0f);
    addChoice(layout, "f_type", "Filter Type", toStringArray(filterTypeNames), 0);
    // Cutoff uses the frequency converters, which print kHz at and above 1000 Hz and read a k in
    // typed text as thousands.
    addFloat(layout, "cutoff", "Cutoff", skewedRange(20.0f, 20000.0f), 1800.0f, frequencyToText, frequencyFromText);
    percent(layout, "res", "Resonance", 0.25f);
    linear(layout, "drive", "Drive", 0.0f, 24.0f, 3.0f, " dB", 1);
    percent(layout, "keytrk", "Key Track", 0.5f);
    linear(layout, "f_env", "Filter Env Amount", -48.0f, 48.0f, 30.0f, " st", 1);
    linear(layout, "vel_cut", "Velocity > Cutoff", 0.0f, 24.0f, 12.0f, " st", 1);
    addEnvelope(layout, ampEnvParamIds, "Amp", defaults.ampEnv);
    addEnvelope(layout, filterEnvParamIds, "Filter", defaults.filterEnv);
    percent(layout, "vel_amp", "Velocity > Amp", 0.5f);
    addChoice(layout, "lfo_wave", "LFO Shape", toStringArray(lfoShapeNames), 0);
    skewed(layout, "lfo_rate", "LFO Rate", 0.02f, 30.0f, 5.0f, " Hz", 2);
    // The switch is neither a float nor an integer, so it has no converter entry; the snapshot
    // reads it as on at 0.5 and above.
    layout.add(
        std::make_unique<juce::AudioParameterBool>(juce::ParameterID { "lfo_retrig", 1 }, "LFO Key Retrigger", true));
    skewed(layout, "lfo_pitch", "LFO > Pitch", 0.0f, 12.0f, 0.0f, " st", 2);
    linear(layout, "lfo_cut", "LFO > Cutoff", 0.0f, 48.0f, 0.0f, " st", 1);
    linear(layout, "lfo_pw", "LFO > Pulse Width", 0.0f, 0.45f, 0.0f, "", 2);
    addChoice(layout, "mode", "Voice Mode", toStringArray(voiceModeNames), 0);
    // Glide starts at 0 ms, so its skew puts most of the travel on short glides; the snapshot
    // hands it to the engine in seconds.
    skewed(layout, "glide", "Glide", 0.0f, 2000.0f, 0.0f, " ms", 0);
    integer(layout, "bend", "Bend Range", 2, 0, 24, " st");
    percent(layout, "ch_mix", "Chorus Mix", 0.35f);
    skewed(layout, "ch_rate", "Chorus Rate", 0.05f, 5.0f, 0.6f, " Hz", 2);
    percent(layout, "ch_depth", "Chorus Depth", 0.5f);
    percent(layout, "dl_mix", "Delay Mix", 0.15f);
    skewed(layout, "dl_time", "Delay Time", 10.0f, 2000.0f, 375.0f, " ms", 0);
    percent(layout, "dl_fb", "Delay Feedback", 0.35f, 0.95f);
    percent(layout, "rv_mix", "Reverb Mix", 0.2f);
    linear(layout, "rv_size", "Reverb Size", 0.3f, 2.0f, 1.0f, "x", 2);
    skewed(layout, "rv_decay", "Reverb Decay", 0.3f, 20.0f, 2.5f, " s", 2);
    percent(layout, "rv_damp", "Reverb Damping", 0.5f);
    linear(layout, "master", "Master", -36.0f, 12.0f, 0.0f, " dB", 1);
    return layout;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // Each call builds a whole new layout; the converter map of that build is dropped.
    return std::move(buildLayout().parameters);
}

const PlainFloatTexts* plainFloatTexts(const juce::String& parameterId)
{
    // A function-local static is built once, on the first call, even across threads, and never
    // changed afterwards, so a returned pointer stays valid for the rest of the program.
    static const auto table = buildLayout().floatTexts;
    const auto found = table.find(parameterId);
    // An ID that is absent, or that belongs to an integer, choice or switch parameter, gives null.
    return found == table.end() ? nullptr : &found->second;
}
} // namespace corvane
