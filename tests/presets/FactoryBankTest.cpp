/*
 * Pins the factory bank that the test processor loads against fixed expectations. These cover
 * names and category blocks, that parameter ids exist and lie within their ranges, how often each
 * parameter is set and its extremes, modes, tags and master levels, the text layout of the factory
 * JSON document, rendered loudness, a hash of the engine's raw values, and per-preset sound
 * profiles. Each test gets a fresh fixture whose processor supplies the bank through bank().
 * documentText rereads the document file for the tests that inspect its text. The numbers are
 * pinned together, so changing one preset usually means updating several of them.
 */
#include "tests/support/PresetRender.h"
#include "tests/support/SampleHash.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/voicing/Flags.h"
#include "tests/support/voicing/Neighbours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace corvane
{
namespace
{
using presets::Category;

// Thirteen rows of twelve names, where the row index is the Category value. Preset i is
// bankNames[i / 12][i % 12]; for example, index 36 gives row 3, column 0, "Honey Lead".
const std::vector<std::vector<std::string>> bankNames {
    { "Velvet Ensemble", "Analog Strings", "Chamber Section", "Low Strings", "Pizzicato", "Shimmer Tremolo",
      "Solina Dream", "Cinematic Swell", "Silk Violins", "Dark Cellos", "Spiccato Run", "Wide Orchestra" },
    { "Hive Classic", "Polar Drift", "Warm Blanket", "Aurora Sweep", "Breath Choir", "Analog Brass Pad", "Dusk Haze",
      "Hollow Square", "Supersaw Heaven", "Deep Bloom", "Pulse Weaver", "Frozen Lake" },
    { "Glass Pluck", "Neon Arp", "Silk Pluck", "Soft Mallet", "House Pluck", "Harp Glow", "Rubber Pluck", "Kalimba",
      "Trance Pluck", "Digital Pluck", "Palm Mute", "Bubble Pluck" },
    { "Honey Lead", "Saw Wall", "Sine Whistle", "Acid Lead", "Screamer", "Laser Lead", "Retro Square",
      "Portamento Pluck", "Fifth Lead", "Chiptune", "Soaring Lead", "Vowel Lead" },
    { "Dusty Keys", "Stab City", "Tine Keys", "Drawbar Organ", "Funky Clav", "Brass Stabs", "Warm Wurl", "Poly Chords",
      "Soft Keys", "Reed Organ", "Lo-fi Keys", "Rave Stab" },
    { "Grand Piano", "Upright Piano", "Soft Felt", "Honky-Tonk", "Ballad Piano", "Lo-fi Piano", "Dark Concert",
      "Toy Piano", "Stage Grand", "Ambient Piano", "Octave Piano", "Rock Piano" },
    { "Classic Tines", "Suitcase Tremolo", "Reed Wurli", "DX Ballad", "Neo Soul Keys", "Bright Tines", "Dirty Wurli",
      "Lo-fi EP", "Phaser EP", "Dyno Tines", "Mellow EP", "Bell EP" },
    { "Sub Tessel", "Acid Hive", "Wobble Bee", "Reese", "Punch Bass", "Fat Ladder", "Pluck Bass", "Growl",
      "Rubber Bass", "Deep House", "Synthwave Bass", "Mono Glide" },
    { "Breathy Flute", "Pan Pipes", "Reed Clarinet", "Double Reed", "Low Reed", "Ocarina", "Shakuhachi", "Recorder",
      "Smoky Sax", "Harmonica", "Bottle Blow", "Wind Ensemble" },
    { "Tubular Bell", "Gamelan", "Steel Drum", "Gong Wash", "Anvil", "Clang", "Iron Pluck", "Metal Block", "Ring Plate",
      "Forge Drone", "Church Bell", "Steel Vibes" },
    { "Crystal Bowl", "Glass Harmonica", "Ice Shards", "Frosted Keys", "Celesta", "Prism Pad", "Glass Rain",
      "Music Box", "Sparkle Arp", "Translucent", "Glass Marimba", "Shattered Bells" },
    { "Laser Rain", "White Riser", "Downlifter", "Alarm", "Siren", "Wind Noise", "Ocean Waves", "Robot Chatter", "UFO",
      "Glitch Stutter", "Space Drone", "Radio Static" },
    { "Analog Kick", "Tom Machine", "Clap Trap", "Closed Hat", "Open Hat", "Synth Snare", "Rim Shot", "Conga", "Shaker",
      "Zap", "Wood Block", "Boom Tom" },
};

// The bank's outline: how many presets set each parameter, and the lowest and highest value set.
struct ParameterUse
{
    const char* id;
    // Out of the bank's presets, how many set this id. The lowest and highest values are compared
    // with exact float equality.
    int presets;
    float lowest, highest;
};

// Some entries are cross-checked elsewhere. "mode" at 24 with both extremes at 1 matches the 24
// mono-legato presets below. "lfo_retrig" at 16, always 0, matches the 16 free-running LFOs.
const ParameterUse outline[] {
    { "cutoff", 155, 200.0f, 12000.0f }, { "f_env", 153, -12.0f, 48.0f },   { "aenv_s", 143, 0.0f, 1.0f },
    { "o1_uni", 142, 1.0f, 8.0f },       { "o2_level", 142, 0.0f, 0.9f },   { "aenv_r", 133, 40.0f, 4000.0f },
    { "rv_mix", 128, 0.0f, 0.7f },       { "aenv_a", 125, 0.5f, 2000.0f },  { "ch_mix", 120, 0.0f, 1.0f },
    { "sub", 115, 0.0f, 0.6f },          { "dl_mix", 111, 0.0f, 0.5f },     { "o1_wave", 92, 0.0f, 3.0f },
    { "fenv_a", 89, 1.0f, 2500.0f },     { "fenv_s", 89, 0.0f, 0.8f },      { "aenv_d", 86, 40.0f, 9000.0f },
    { "o2_oct", 85, -1.0f, 2.0f },       { "o2_wave", 81, 0.0f, 3.0f },     { "keytrk", 76, 0.0f, 1.0f },
    { "fenv_d", 76, 60.0f, 4000.0f },    { "res", 73, 0.0f, 0.85f },        { "f_type", 68, 0.0f, 3.0f },
    { "vel_cut", 60, 6.0f, 24.0f },      { "lfo_rate", 54, 0.05f, 20.0f },  { "rv_decay", 48, 1.8f, 12.0f },
    { "vel_amp", 48, 0.7f, 0.9f },       { "o1_detune", 44, 3.0f, 60.0f },  { "drive", 41, 2.0f, 20.0f },
    { "noise", 36, 0.03f, 1.0f },        { "o2_fine", 35, -12.0f, 45.0f },  { "lfo_pitch", 34, 0.04f, 12.0f },
    { "rv_size", 28, 0.6f, 2.0f },       { "o1_spread", 27, 0.6f, 1.0f },   { "rv_damp", 25, 0.2f, 0.4f },
    { "mode", 24, 1.0f, 1.0f },          { "glide", 24, 0.0f, 150.0f },     { "lfo_wave", 23, 0.0f, 4.0f },
    { "lfo_cut", 21, 2.0f, 48.0f },      { "lfo_retrig", 16, 0.0f, 0.0f },  { "o2_semi", 15, 0.0f, 11.0f },
    { "o2_uni", 14, 3.0f, 8.0f },        { "o2_detune", 14, 10.0f, 35.0f }, { "ch_rate", 14, 0.45f, 5.0f },
    { "ch_depth", 14, 0.3f, 1.0f },      { "o2_spread", 13, 0.8f, 1.0f },   { "dl_time", 12, 125.0f, 500.0f },
    { "dl_fb", 12, 0.4f, 0.7f },         { "fenv_r", 12, 300.0f, 300.0f },  { "o1_level", 12, 0.0f, 1.0f },
    { "o1_oct", 11, -1.0f, 1.0f },       { "o1_pw", 11, 0.1f, 0.3f },       { "o2_pw", 8, 0.3f, 0.4f },
    { "lfo_pw", 2, 0.3f, 0.4f },
};

const std::string quotedHiveDescription =
    "Tessel's home sound: detuned saws through the ladder filter, with chorus and a touch of space.";

class FactoryBank : public ::testing::Test
{
protected:
    testing::TestProcessor processor;
    // Returns a reference into the fixture's processor, so it stays valid only while that
    // processor lives.
    const std::vector<Preset>& bank() { return processor->presetLibrary.factoryPresets; }

    // Rereads the whole file on every call; nothing is cached.
    static juce::String documentText() { return juce::File(CORVANE_FACTORY_DOCUMENT).loadFileAsString(); }
};

TEST_F(FactoryBank, HoldsTheNamedBlocksInCategoryOrder)
{
    // 156 presets are thirteen categories of twelve.
    ASSERT_EQ(bank().size(), 156u);
    for (size_t i = 0; i < bank().size(); ++i)
    {
        const auto& preset = bank()[i];
        EXPECT_EQ(preset.category, static_cast<Category>(i / 12)) << preset.name;
        EXPECT_EQ(preset.name, bankNames[i / 12][i % 12]);
        EXPECT_FALSE(preset.isUser);
        EXPECT_EQ(preset.tags.size(), 3u) << preset.name;
        for (const auto& tag : preset.tags)
            EXPECT_EQ(tag, foldAsciiCase(tag)) << preset.name;
        // Only the quoted Hive description is exempt from the 14 to 93 byte bounds.
        if (preset.description != quotedHiveDescription)
        {
            EXPECT_GE(preset.description.size(), 14u) << preset.name;
            EXPECT_LE(preset.description.size(), 93u) << preset.name;
        }
    }

    const auto* hive = processor->presetLibrary.findByKey("factory/Hive Classic");
    // findByKey returns a pointer into the bank itself. Index 12 is the first preset of the second
    // block.
    ASSERT_EQ(hive, &bank()[12]);
    // The init sound sets no parameters, so every value stays at its default.
    EXPECT_TRUE(hive->params.empty());
    EXPECT_EQ(hive->tags, (std::vector<std::string> { "warm", "wide", "init" }));
    EXPECT_EQ(hive->description, quotedHiveDescription);

    const auto& honey = bank()[36];
    EXPECT_EQ(honey.description, "Tessel's signature lead: warm, gliding, with a gentle vibrato.");
    EXPECT_EQ(honey.params.at("mode"), 1.0f);
    EXPECT_EQ(honey.params.at("glide"), 60.0f);
}

TEST_F(FactoryBank, EveryValueNamesAParameterAndLiesInItsRange)
{
    // Maps each id to its ranged parameter; parameters that are not ranged are skipped.
    std::map<std::string, juce::RangedAudioParameter*> parameters;
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            parameters[ranged->getParameterID().toStdString()] = ranged;

    for (const auto& preset : bank())
    {
        for (const auto& [id, value] : preset.params)
        {
            // ASSERT stops at an unknown id, before parameters[id] could insert and dereference a
            // null entry.
            ASSERT_EQ(parameters.count(id), 1u) << preset.name << " " << id;
            const auto& range = parameters[id]->getNormalisableRange();
            EXPECT_GE(value, range.start) << preset.name << " " << id;
            EXPECT_LE(value, range.end) << preset.name << " " << id;
            // An interval of 1 marks a stepped parameter, so its values must be whole numbers.
            if (range.interval == 1.0f)
            {
                EXPECT_EQ(value, std::round(value)) << preset.name << " " << id;
            }
        }
        // None of these ids may appear in any preset.
        for (const char* unused : { "o1_semi", "o1_fine", "bend" })
            EXPECT_EQ(preset.params.count(unused), 0u) << preset.name << " " << unused;
    }
}

TEST_F(FactoryBank, ParametersAreSetAsOftenAndAsFarAsTheOutlineSays)
{
    for (const auto& use : outline)
    {
        int presets = 0;
        // Starting at infinities lets the first value found set both extremes. An id that no
        // preset sets keeps them infinite and fails.
        float lowest = INFINITY, highest = -INFINITY;
        for (const auto& preset : bank())
        {
            if (const auto it = preset.params.find(use.id); it != preset.params.end())
            {
                ++presets;
                lowest = std::min(lowest, it->second);
                highest = std::max(highest, it->second);
            }
        }
        EXPECT_EQ(presets, use.presets) << use.id;
        EXPECT_EQ(lowest, use.lowest) << use.id;
        EXPECT_EQ(highest, use.highest) << use.id;
    }
}

TEST_F(FactoryBank, ModesTagsAndTheLoudestMastersAreTheOutlines)
{
    int monoLegato = 0, freeRunningLfo = 0, masters = 0;
    std::set<std::string> tags, twoWordTags, atMaximum;
    for (const auto& preset : bank())
    {
        // count is checked first because at() throws when the key is missing.
        monoLegato += preset.params.count("mode") == 1 && preset.params.at("mode") == 1.0f ? 1 : 0;
        freeRunningLfo += preset.params.count("lfo_retrig") == 1 && preset.params.at("lfo_retrig") == 0.0f ? 1 : 0;
        for (const auto& tag : preset.tags)
            (tag.find(' ') == std::string::npos ? tags : twoWordTags).insert(tag);
        if (const auto it = preset.params.find("master"); it != preset.params.end())
        {
            ++masters;
            // Collects the presets whose master is exactly 12.
            if (it->second == 12.0f)
                atMaximum.insert(preset.name);
        }
    }
    EXPECT_EQ(monoLegato, 24);
    EXPECT_EQ(freeRunningLfo, 16);
    EXPECT_EQ(tags.size() + twoWordTags.size(), 265u);
    EXPECT_EQ(twoWordTags,
              (std::set<std::string> { "thumb piano", "electric piano", "neo soul", "pan flute", "steel pan",
                                       "singing bowl", "glass harmonica", "music box", "drum machine", "hand drum" }));
    // 155 of the 156 presets set master.
    EXPECT_EQ(masters, 155);
    EXPECT_EQ(atMaximum, (std::set<std::string> { "Digital Pluck", "Growl", "Wind Noise", "Ocean Waves", "Clap Trap",
                                                  "Closed Hat", "Open Hat", "Shaker", "Wood Block" }));
}

// How the values are written: every choice, integer and switch value and many whole values without a
// decimal point, the rest with one; JUCE's reader keeps the difference as int against double.
TEST_F(FactoryBank, ValuesAreWrittenAsTheOutlineCounts)
{
    int values = 0, integers = 0, wholeWithPoint = 0;
    // Parses the raw document, because the loaded presets no longer show how each number was
    // written.
    const auto presets = juce::JSON::parse(documentText())["presets"];
    ASSERT_TRUE(presets.isArray());
    for (const auto& preset : *presets.getArray())
    {
        for (const auto& property : preset["params"].getDynamicObject()->getProperties())
        {
            ++values;
            // JUCE's reader yields an int for a number written without a decimal point and a
            // double otherwise. Among the doubles, whole values such as 2.0 are counted
            // separately.
            if (property.value.isInt() || property.value.isInt64())
                ++integers;
            else if (const double v = property.value; v == std::floor(v))
                ++wholeWithPoint;
        }
    }
    EXPECT_EQ(values, 3189);
    EXPECT_EQ(integers, 1643);
    // 3189 values split into 1643 integers and 1546 doubles, of which 630 are whole.
    EXPECT_EQ(values - integers, 1546);
    EXPECT_EQ(wholeWithPoint, 630);
}

TEST_F(FactoryBank, DocumentIsLaidOutOnePresetPerLine)
{
    const auto text = documentText();
    juce::StringArray lines;
    lines.addLines(text);
    // All characters are ASCII, as the loop below asserts, so this byte count is also the
    // character count.
    EXPECT_EQ(text.getNumBytesAsUTF8(), 71444u);
    EXPECT_TRUE(text.endsWith("] }\n"));
    EXPECT_FALSE(text.containsChar('\r'));
    for (auto c : text)
        ASSERT_LT(static_cast<uint32_t>(c), 128u);

    // addLines adds an empty line after the final LF, giving 159 entries.
    ASSERT_EQ(lines.size(), 158 + 1) << "first line, 156 presets, last line and the empty rest after the final LF";
    EXPECT_EQ(lines[0], "{ \"presets\": [");
    EXPECT_EQ(lines[157], "] }");
    for (int i = 1; i <= 156; ++i)
    {
        EXPECT_TRUE(lines[i].startsWith("  {\"name\": \"")) << lines[i];
        EXPECT_TRUE(lines[i].endsWith(i < 156 ? "}}," : "}}")) << lines[i];
        juce::StringArray values;
        // Splits the text after "params": { on commas. Only the part after each colon is checked,
        // so an "e" in a parameter id does not count as an exponent.
        values.addTokens(lines[i].fromFirstOccurrenceOf("\"params\": {", false, false), ",", "");
        for (const auto& entry : values)
            EXPECT_FALSE(entry.fromFirstOccurrenceOf(":", false, false).containsAnyOf("eE")) << entry;
    }
}

TEST_F(FactoryBank, EveryPresetIsClearlyAudible)
{
    for (const auto& preset : bank())
    {
        // Each rendered preset's RMS level must lie within the quietest and loudest bounds.
        const auto level = levels::measurePreset(preset);
        EXPECT_GE(level.rmsDb, levels::quietestRmsDb) << preset.name;
        EXPECT_LE(level.rmsDb, levels::loudestRmsDb) << preset.name;
    }
}

// What every preset gives the engine, bit for bit: the raw values of all parameters once it is
// applied, from the numbers in the document through the parameters' ranges. The same on every
// system the plug-in is built for (this program also runs under Wine, against the same value),
// although each reads numbers with its own library.
TEST_F(FactoryBank, EveryPresetReachesTheEngineWithThePinnedBits)
{
    testing::SampleHash hash;
    for (const auto& preset : bank())
    {
        // Applying each preset in turn leaves every raw value set, and the hash takes them in bank
        // order, then getParameters order. Reordering either changes the hash.
        processor->applyPreset(preset);
        for (auto* parameter : processor->getParameters())
        {
            const auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter);
            const float raw = processor->parameters.getRawParameterValue(ranged->getParameterID())->load();
            hash.add(&raw, 1);
        }
    }
    // The pinned hash covers 156 presets times every parameter.
    EXPECT_EQ(hash.hex(), "357c2c0aaad647ba");
}

// Played as a musician first hears it, every preset keeps what its category and tags promise and
// sounds like no other. The one exception is the init sound, whose parameters are all defaults:
// its 4 ms attack is quick for a pad.
TEST_F(FactoryBank, EveryPresetSoundsLikeItsNameAndLikeNoOther)
{
    std::vector<voicing::SoundProfile> profiles;
    for (const auto& preset : bank())
    {
        // Profiles are appended in bank order, so profiles[i] belongs to bank()[i] for the
        // neighbour check below.
        profiles.push_back(voicing::measureSound(preset));
        const auto found = voicing::contradictions(preset, profiles.back());
        if (preset.name == "Hive Classic")
            EXPECT_EQ(found, (std::vector<std::string> { "Pad: attack 2.00 ms, below 40 ms" }));
        else
            EXPECT_TRUE(found.empty()) << preset.name << ": " << found.front();
    }
    // For each profile this gives the index of its nearest other profile and the distance to it.
    // Each distance must be at least nearDuplicateDb.
    const auto nearest = voicing::nearestNeighbours(profiles);
    for (size_t i = 0; i < bank().size(); ++i)
        EXPECT_GE(nearest[i].distance, voicing::nearDuplicateDb)
            << bank()[i].name << " sounds like " << bank()[nearest[i].index].name;
}
} // namespace
} // namespace corvane
