/*
 * Loads the factory bank, or a bank document read from a path taken relative to the working
 * directory, and measures each preset in turn. Each row shows the preset's RMS and peak level and
 * is flagged when the RMS falls outside the quietest..loudest range, or when its fingerprint
 * matches an earlier preset's. A summary then gives the lowest, highest and median RMS. The exit
 * status is 0 only when nothing was flagged.
 */
#include "presets/PresetLibrary.h"
#include "tests/support/PresetRender.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <map>

// Renders every preset of the factory bank (or of a bank document given as the only argument)
// the way its category is played and prints its level, so presets can be balanced while voicing.
int main(int argc, char** argv)
{
    using namespace corvane;
    juce::ScopedJuceInitialiser_GUI juce;

    PresetLibrary library(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvane-levels"));
    if (argc > 1)
    {
        juce::MemoryBlock document;
        if (!juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]).loadFileAsData(document))
        {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 2;
        }
        library.loadFactoryPresets(std::string_view(static_cast<const char*>(document.getData()), document.getSize()));
    }
    else
    {
        library.loadFactoryPresets();
    }

    std::vector<double> levels;
    // Maps each fingerprint to the first preset that rendered it, so every later match names that
    // first preset.
    std::map<uint64_t, std::string> seen;
    int outside = 0, duplicates = 0;
    std::printf("%-12s %-18s %9s %9s\n", "category", "name", "rms dB", "peak dB");
    for (const auto& preset : library.factoryPresets)
    {
        const auto level = levels::measurePreset(preset);
        const bool inside = level.rmsDb >= levels::quietestRmsDb && level.rmsDb <= levels::loudestRmsDb;
        outside += inside ? 0 : 1;
        std::printf("%-12s %-18s %9.2f %9.2f%s", std::string(presets::categoryDisplayName(preset.category)).c_str(),
                    preset.name.c_str(), level.rmsDb, level.peakDb, inside ? "" : "  OUTSIDE");
        // emplace never overwrites, so a false `fresh` means an earlier preset had this
        // fingerprint, and `it` points at that earlier entry.
        if (const auto [it, fresh] = seen.emplace(level.fingerprint, preset.name); !fresh)
        {
            ++duplicates;
            std::printf("  SAME AS %s", it->second.c_str());
        }
        std::printf("\n");
        levels.push_back(level.rmsDb);
    }
    // Stops here on an empty bank, before the median and front/back would read an empty vector.
    if (levels.empty())
    {
        std::printf("no presets\n");
        return 1;
    }
    std::sort(levels.begin(), levels.end());
    // With an even count the two middle values are averaged: four levels use indices 1 and 2, and
    // five use index 2 alone.
    const double median = levels.size() % 2 == 1 ? levels[levels.size() / 2]
                                                 : 0.5 * (levels[levels.size() / 2 - 1] + levels[levels.size() / 2]);
    std::printf("\n%zu presets: lowest %.2f dB, highest %.2f dB, median %.2f dB RMS; %d outside %.0f..%.0f dB, "
                "%d rendering like another\n",
                levels.size(), levels.front(), levels.back(), median, outside, levels::quietestRmsDb,
                levels::loudestRmsDb, duplicates);
    return outside == 0 && duplicates == 0 ? 0 : 1;
}
