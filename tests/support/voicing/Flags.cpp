/*
 * Checks a preset's measured SoundProfile against what its category and its tags promise, and
 * returns one line of text per broken promise. Each Expectation pairs a reader of one measure with
 * an inclusive bound and its direction. categoryExpectations picks a category's set, adjusted by a
 * few tags, and tagRules maps tag words to further expectations. contradictions tests the
 * category's set first, then every tag against every rule in table order, so an empty result means
 * the profile contradicts nothing.
 */
#include "tests/support/voicing/Flags.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace corvane::voicing
{
namespace
{
using presets::Category;

// One expectation: which measure, the bound it must keep and its unit.
struct Expectation
{
    const char* measure;
    // Pulls the measure out of the profile. The decay and release readers turn NaN into infinity
    // before it is compared.
    double (*read)(const SoundProfile&);
    bool atLeast; // the measure must reach the bound; otherwise stay at or below it
    // Inclusive in both directions: a value equal to the bound keeps it.
    double bound;
    const char* unit;
};

double attack(const SoundProfile& p)
{
    return p.envelope.attackMs;
}
// A note that never falls 20 dB while held decays "forever".
double decay(const SoundProfile& p)
{
    // Infinity fails an at-most bound such as shortDecay's 400 ms, and the message prints it as
    // "never".
    return std::isnan(p.envelope.decayMs) ? INFINITY : p.envelope.decayMs;
}
double level19(const SoundProfile& p)
{
    return p.envelope.level19Db;
}
// A note already gone at the note-off has no release to hear, which contradicts nothing.
double release(const SoundProfile& p)
{
    // Infinity keeps every at-least bound, such as longRelease's 500 ms.
    return std::isnan(p.envelope.releaseMs) ? INFINITY : p.envelope.releaseMs;
}
double centroid(const SoundProfile& p)
{
    return p.spectrum.centroidHz;
}
double noise(const SoundProfile& p)
{
    return p.spectrum.noiseShare;
}
double width(const SoundProfile& p)
{
    return p.width;
}
double tremolo(const SoundProfile& p)
{
    return p.modulation.levelDepthDb;
}
// Movement of any kind, 1 where it starts to be heard: 3 dB of level, a fifth of an octave of
// timbre around its mean, or a slow sweep of the timbre by three tenths of an octave.
double movement(const SoundProfile& p)
{
    // Each depth is divided by its threshold and the largest result counts. Depths of 1.5 dB, 0.25
    // octaves and 0.1 octaves give 0.5, 1.25 and 0.33, so 1.25 keeps the moving bound of 1.
    return std::max({ p.modulation.levelDepthDb / 3.0, p.modulation.timbreDepthOctaves / 0.2,
                      p.modulation.timbreDriftOctaves / 0.3 });
}

// Shared by the category sets and the tag rules. One measure carries several bounds: attack must
// be at most 20 ms for fastAttack and at most 10 ms for snappyAttack.
const Expectation fastAttack { "attack", attack, false, 20.0, "ms" };
const Expectation snappyAttack { "attack", attack, false, 10.0, "ms" };
const Expectation slowAttack { "attack", attack, true, 250.0, "ms" };
const Expectation speaksGently { "attack", attack, true, 40.0, "ms" };
const Expectation shortDecay { "decay to -20 dB", decay, false, 400.0, "ms" };
const Expectation pluckDecay { "decay to -20 dB", decay, false, 1500.0, "ms" };
const Expectation drumDecay { "decay to -20 dB", decay, false, 600.0, "ms" };
// Because bounds are inclusive, a level of exactly -6 dB at 1.9 s keeps both holdsFully and
// fadesWhileHeld.
const Expectation holds { "level at 1.9 s", level19, true, -12.0, "dB" };
const Expectation holdsFully { "level at 1.9 s", level19, true, -6.0, "dB" };
const Expectation fadesWhileHeld { "level at 1.9 s", level19, false, -6.0, "dB" };
const Expectation diesAway { "level at 1.9 s", level19, false, -25.0, "dB" };
const Expectation longRelease { "release", release, true, 500.0, "ms" };
const Expectation lingering { "release", release, true, 1500.0, "ms" };
const Expectation bright { "centroid", centroid, true, 1000.0, "Hz" };
const Expectation glassy { "centroid", centroid, true, 600.0, "Hz" };
const Expectation dark { "centroid", centroid, false, 500.0, "Hz" };
const Expectation bassy { "centroid", centroid, false, 1500.0, "Hz" };
// A noise share of exactly 0.02 keeps both breathy and clean.
const Expectation noisy { "noise share", noise, true, 0.3, "" };
const Expectation breathy { "noise share", noise, true, 0.02, "" };
const Expectation hissing { "noise share", noise, true, 0.01, "" };
const Expectation clean { "noise share", noise, false, 0.02, "" };
const Expectation wide { "width", width, true, 0.15, "" };
const Expectation trembling { "tremolo depth", tremolo, true, 3.0, "dB" };
const Expectation moving { "movement", movement, true, 1.0, "" };

struct TagRule
{
    // Whole tag words, matched exactly and case-sensitively, so a tag "Bright" does not match
    // "bright".
    std::initializer_list<std::string_view> tags;
    std::initializer_list<const Expectation*> expectations;
};

// No word appears in two rules, so each tag of a preset brings in at most one rule's expectations.
const TagRule tagRules[] = {
    { { "short", "stab", "stabs", "staccato", "spiccato", "pizzicato", "hit", "blip", "chop" }, { &shortDecay } },
    { { "pluck", "plucked", "picked", "mallet", "struck", "percussive" }, { &fastAttack, &pluckDecay } },
    { { "punchy", "snappy" }, { &snappyAttack } },
    { { "slow", "swell", "bloom", "blooming" }, { &slowAttack } },
    { { "sustained", "drone", "organ" }, { &holdsFully } },
    { { "long", "lingering" }, { &lingering } },
    { { "bright", "brilliant", "sparkling" }, { &bright } },
    { { "dark", "dull", "muffled", "murky" }, { &dark } },
    { { "noisy", "noise", "static", "crackle" }, { &noisy } },
    { { "breathy", "breath", "airy" }, { &breathy } },
    { { "hiss", "hissy", "lo-fi", "dusty", "tape", "cassette" }, { &hissing } },
    { { "pure", "clean" }, { &clean } },
    { { "wide", "stereo" }, { &wide } },
    { { "tremolo", "trembling", "pulsing", "stutter", "gated" }, { &trembling } },
    { { "wobble", "wobbly", "wah", "sweep", "sweeping", "moving", "evolving", "motion", "talking" }, { &moving } },
};

// True when any of the preset's tags equals one of the words exactly. A preset with no tags
// matches nothing.
bool tagged(const Preset& preset, std::initializer_list<std::string_view> words)
{
    return std::any_of(preset.tags.begin(), preset.tags.end(), [&](const std::string& tag) {
        return std::find(words.begin(), words.end(), tag) != words.end();
    });
}

// What a player expects of every preset in a category, unless a tag says otherwise.
std::vector<const Expectation*> categoryExpectations(const Preset& preset)
{
    // Omits the tag rules' "hit", "blip" and "chop". Only the strings and lead cases use this
    // flag.
    const bool shortNotes = tagged(preset, { "short", "stab", "stabs", "staccato", "spiccato", "pizzicato", "pluck",
                                             "plucked", "picked", "mallet", "struck", "percussive" });
    // Used only for metal. "wash" and "bowed" appear in no tag rule.
    const bool slowOnset = tagged(preset, { "slow", "swell", "bloom", "blooming", "drone", "wash", "bowed" });
    switch (preset.category)
    {
        case Category::strings:
            // Short strings, such as a pizzicato preset, need neither speak gently nor hold.
            return shortNotes ? std::vector<const Expectation*> {}
                              : std::vector<const Expectation*> { &speaksGently, &holds };
        case Category::pad: return { &speaksGently, &holds, &longRelease };
        case Category::pluck: return { &fastAttack, &diesAway };
        case Category::lead:
            return shortNotes ? std::vector<const Expectation*> { &fastAttack }
                              : std::vector<const Expectation*> { &holds };
        case Category::keys: return { &fastAttack };
        case Category::synthPiano:
        case Category::ePiano: return { &fastAttack, &fadesWhileHeld };
        case Category::bass:
            // A bass tagged "bright" is not held to the 1500 Hz centroid ceiling; its tag rule
            // asks for at least 1000 Hz instead.
            return tagged(preset, { "bright" }) ? std::vector<const Expectation*> { &fastAttack }
                                                : std::vector<const Expectation*> { &fastAttack, &bassy };
        case Category::wind: return { &holds };
        case Category::metal:
            return slowOnset ? std::vector<const Expectation*> {} : std::vector<const Expectation*> { &fastAttack };
        case Category::glass: return { &glassy };
        case Category::fx: return {};
        case Category::percussion: return { &fastAttack, &drumDecay };
    }
    // Reached only for a category value that no case names.
    return {};
}

std::string number(double value, const char* unit)
{
    char text[32];
    // Infinity prints as "never". Otherwise precision follows magnitude: 600.4 gives "600", 2.5
    // gives "2.50" and 0.015 gives "0.015". An empty unit also drops the space before it.
    if (std::isinf(value))
        std::snprintf(text, sizeof text, "never");
    else
        std::snprintf(text, sizeof text,
                      std::abs(value) >= 10.0  ? "%.0f%s%s"
                      : std::abs(value) >= 1.0 ? "%.2f%s%s"
                                               : "%.3f%s%s",
                      value, *unit ? " " : "", unit);
    return text;
}

std::string describe(const std::string& source, const Expectation& e, double value)
{
    // The word names the side the value fell on, so a failed at-least bound reads "below": a pad
    // attack of 12 ms ends with "attack 12 ms, below 40 ms".
    return source + ": " + e.measure + " " + number(value, e.unit) + (e.atLeast ? ", below " : ", above ")
         + number(e.bound, e.unit);
}

bool keeps(const Expectation& e, double value)
{
    return e.atLeast ? value >= e.bound : value <= e.bound;
}
} // namespace

std::vector<std::string> contradictions(const Preset& preset, const SoundProfile& profile)
{
    std::vector<std::string> found;
    // Category lines carry this display name as their source, and tag lines carry "tag " plus the
    // tag.
    const std::string category(presets::categoryDisplayName(preset.category));
    for (const auto* e : categoryExpectations(preset))
        if (const double value = e->read(profile); !keeps(*e, value))
            found.push_back(describe(category, *e, value));

    // When a tag's rule repeats a category expectation, one failure is reported twice. A
    // pluck-category preset tagged "pluck" with a 30 ms attack gets one line from its category and
    // one from the tag.
    for (const auto& tag : preset.tags)
        for (const auto& rule : tagRules)
            if (std::find(rule.tags.begin(), rule.tags.end(), tag) != rule.tags.end())
                for (const auto* e : rule.expectations)
                    if (const double value = e->read(profile); !keeps(*e, value))
                        found.push_back(describe("tag " + tag, *e, value));
    return found;
}
} // namespace corvane::voicing
