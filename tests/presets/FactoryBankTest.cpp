#include "tests/support/PresetRender.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace corvane
{
namespace
{
using presets::Category;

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

class FactoryBank : public ::testing::Test
{
protected:
    testing::TestProcessor processor;
    const std::vector<Preset>& bank() { return processor->presetLibrary.factoryPresets; }
};

TEST_F(FactoryBank, HoldsTheNamedBlocksInCategoryOrder)
{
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
        EXPECT_GE(preset.description.size(), 14u) << preset.name;
    }

    const auto* hive = processor->presetLibrary.findByKey("factory/Hive Classic");
    ASSERT_EQ(hive, &bank()[12]);
    EXPECT_TRUE(hive->params.empty());
    EXPECT_EQ(hive->tags, (std::vector<std::string> { "warm", "wide", "init" }));
    EXPECT_EQ(hive->description,
              "Tessel's home sound: detuned saws through the ladder filter, with chorus and a touch of space.");

    const auto& honey = bank()[36];
    EXPECT_EQ(honey.description, "Tessel's signature lead: warm, gliding, with a gentle vibrato.");
    EXPECT_EQ(honey.params.at("mode"), 1.0f);
    EXPECT_EQ(honey.params.at("glide"), 60.0f);
}

TEST_F(FactoryBank, EveryValueNamesAParameterAndLiesInItsRange)
{
    std::map<std::string, juce::RangedAudioParameter*> parameters;
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            parameters[ranged->getParameterID().toStdString()] = ranged;

    for (const auto& preset : bank())
    {
        for (const auto& [id, value] : preset.params)
        {
            ASSERT_EQ(parameters.count(id), 1u) << preset.name << " " << id;
            const auto& range = parameters[id]->getNormalisableRange();
            EXPECT_GE(value, range.start) << preset.name << " " << id;
            EXPECT_LE(value, range.end) << preset.name << " " << id;
            if (range.interval == 1.0f)
            {
                EXPECT_EQ(value, std::round(value)) << preset.name << " " << id;
            }
        }
        for (const char* unused : { "o1_semi", "o1_fine", "bend" })
            EXPECT_EQ(preset.params.count(unused), 0u) << preset.name << " " << unused;
    }
}

TEST_F(FactoryBank, DocumentIsLaidOutOnePresetPerLine)
{
    juce::StringArray lines;
    lines.addLines(juce::File(CORVANE_FACTORY_DOCUMENT).loadFileAsString());
    const auto text = juce::File(CORVANE_FACTORY_DOCUMENT).loadFileAsString();
    EXPECT_TRUE(text.endsWith("] }\n"));
    EXPECT_FALSE(text.containsChar('\r'));
    for (auto c : text)
        ASSERT_LT(static_cast<uint32_t>(c), 128u);

    ASSERT_EQ(lines.size(), 158 + 1) << "first line, 156 presets, last line and the empty rest after the final LF";
    EXPECT_EQ(lines[0], "{ \"presets\": [");
    EXPECT_EQ(lines[157], "] }");
    for (int i = 1; i <= 156; ++i)
    {
        EXPECT_TRUE(lines[i].startsWith("  {\"name\": \"")) << lines[i];
        EXPECT_TRUE(lines[i].endsWith(i < 156 ? "}}," : "}}")) << lines[i];
        juce::StringArray values;
        values.addTokens(lines[i].fromFirstOccurrenceOf("\"params\": {", false, false), ",", "");
        for (const auto& entry : values)
            EXPECT_FALSE(entry.fromFirstOccurrenceOf(":", false, false).containsAnyOf("eE")) << entry;
    }
}

TEST_F(FactoryBank, EveryPresetIsClearlyAudibleAndSoundsLikeNoOther)
{
    std::map<uint64_t, std::string> seen;
    for (const auto& preset : bank())
    {
        const auto level = levels::measurePreset(preset);
        EXPECT_GE(level.rmsDb, levels::quietestRmsDb) << preset.name;
        EXPECT_LE(level.rmsDb, levels::loudestRmsDb) << preset.name;
        const auto [it, fresh] = seen.emplace(level.fingerprint, preset.name);
        EXPECT_TRUE(fresh) << preset.name << " renders like " << it->second;
    }
}
} // namespace
} // namespace corvane
