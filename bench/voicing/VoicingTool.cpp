/*
 * Each preset the bank selects is rendered once by voicing::perform. That take feeds its sound
 * profile and, with --envelope, its level trace, while levels::measurePreset supplies the loudness
 * column. The vectors profiles, levels and nearest stay index-aligned with bank. The output is one
 * table row per preset with its contradictions indented beneath it, then per-category medians, a
 * count of contradictions, the closest pair and the bank's level range.
 */
#include "presets/PresetLibrary.h"
#include "tests/support/PresetRender.h"
#include "tests/support/voicing/Flags.h"
#include "tests/support/voicing/Neighbours.h"
#include "tests/support/voicing/SoundProfile.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace
{
using namespace corvane;

// NaN prints as "-". An infinite time prints as ">" followed by the tail length in milliseconds,
// and any other value is rounded to whole milliseconds (12.6 gives "13").
std::string milliseconds(double ms)
{
    if (std::isnan(ms))
        return "-";
    char text[16];
    if (std::isinf(ms))
        std::snprintf(text, sizeof text, ">%.0f", voicing::tailSeconds * 1000.0);
    else
        std::snprintf(text, sizeof text, "%.0f", ms);
    return text;
}

// An empty list gives 0. An odd count gives the middle value, and an even count gives the mean of
// the two middle ones: {1, 3, 5, 7} gives 4.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// With no path the library loads its built-in factory bank. Otherwise the file, resolved against
// the working directory, is handed over whole as the bank document. Only an unreadable file
// returns false.
bool loadBank(PresetLibrary& library, const char* path)
{
    if (path == nullptr)
    {
        library.loadFactoryPresets();
        return true;
    }
    juce::MemoryBlock document;
    if (!juce::File::getCurrentWorkingDirectory().getChildFile(path).loadFileAsData(document))
        return false;
    library.loadFactoryPresets(std::string_view(static_cast<const char*>(document.getData()), document.getSize()));
    return true;
}
} // namespace

// Renders every preset of the factory bank (or of a bank document given as an argument) as a
// musician first hears it, prints what it sounds like and where that contradicts its category or
// tags, and sums the bank up. --only TEXT measures the presets whose names contain TEXT;
// --envelope also prints their level every 50 ms.
int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const char* path = nullptr;
    const char* only = nullptr;
    bool showEnvelope = false;
    for (int i = 1; i < argc; ++i)
    {
        // Any argument that is not an option is taken as the bank path, and a later one replaces
        // an earlier one.
        if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--envelope") == 0)
            showEnvelope = true;
        else
            path = argv[i];
    }

    PresetLibrary library(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvane-voicing"));
    if (!loadBank(library, path))
    {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    // These are pointers into library.factoryPresets, so they stay valid only while the library
    // lives unchanged.
    std::vector<const Preset*> bank;
    for (const auto& preset : library.factoryPresets)
        if (only == nullptr || preset.name.find(only) != std::string::npos)
            bank.push_back(&preset);
    // Stopping here also guarantees that levels is non-empty for the min_element and max_element
    // at the end.
    if (bank.empty())
    {
        std::printf("no presets\n");
        return 1;
    }

    std::vector<voicing::SoundProfile> profiles;
    std::vector<double> levels;
    for (const auto* preset : bank)
    {
        // One take serves both the profile and the envelope, so the two describe the same
        // performance.
        const auto take = voicing::perform(*preset);
        profiles.push_back(voicing::profileOf(take));
        if (showEnvelope)
        {
            const auto envelope = voicing::levelEnvelope(take);
            std::printf("%s:", preset->name.c_str());
            // The level is sampled every 50 ms across the hold and the tail.
            for (double t = 0.0; t < voicing::holdSeconds + voicing::tailSeconds; t += 0.05)
                std::printf(" %.0f", envelope.at(t));
            std::printf("\n");
        }
        levels.push_back(levels::measurePreset(*preset).rmsDb);
    }
    // nearest[i] names the closest other preset by index, with its distance. With a single preset
    // there is no other, so the name column prints "-".
    const auto nearest = voicing::nearestNeighbours(profiles);

    int flags = 0;
    std::printf("%-11s %-17s %6s %5s %6s %6s %6s %6s %6s %5s %5s %5s %5s  %s\n", "category", "name", "level", "peak",
                "attack", "dec20", "@1.9s", "rel", "centr", "noise", "width", "tremL", "tremT", "nearest");
    for (size_t i = 0; i < bank.size(); ++i)
    {
        const auto& p = profiles[i];
        std::printf("%-11s %-17s %6.1f %5.1f %6s %6s %6.1f %6s %6.0f %5.3f %5.2f %5.1f %5.2f  %s %.1f\n",
                    std::string(presets::categoryDisplayName(bank[i]->category)).c_str(), bank[i]->name.c_str(),
                    levels[i], p.envelope.peakDb, milliseconds(p.envelope.attackMs).c_str(),
                    milliseconds(p.envelope.decayMs).c_str(), p.envelope.level19Db,
                    milliseconds(p.envelope.releaseMs).c_str(), p.spectrum.centroidHz, p.spectrum.noiseShare, p.width,
                    p.modulation.levelDepthDb, p.modulation.timbreDepthOctaves,
                    bank.size() > 1 ? bank[nearest[i].index]->name.c_str() : "-", nearest[i].distance);
        for (const auto& flag : voicing::contradictions(*bank[i], p))
        {
            std::printf("    ! %s\n", flag.c_str());
            ++flags;
        }
    }

    std::printf("\n%-11s %8s %8s %8s\n", "medians", "attack", "@1.9s", "centroid");
    // Categories are walked by index and matched against each preset's enum value. A category with
    // no preset prints no row.
    for (int c = 0; c < presets::numCategories; ++c)
    {
        std::vector<double> attack, level19, centroid;
        for (size_t i = 0; i < bank.size(); ++i)
        {
            if (static_cast<int>(bank[i]->category) != c)
                continue;
            attack.push_back(profiles[i].envelope.attackMs);
            level19.push_back(profiles[i].envelope.level19Db);
            centroid.push_back(profiles[i].spectrum.centroidHz);
        }
        if (!attack.empty())
            std::printf("%-11s %8.0f %8.1f %8.0f\n",
                        std::string(presets::categoryNames[static_cast<size_t>(c)]).c_str(), median(attack),
                        median(level19), median(centroid));
    }
    std::printf("\n%d contradictions\n", flags);
    if (bank.size() > 1)
    {
        // The row with the smallest nearest distance gives the pair. On a tie the earlier preset
        // is kept.
        size_t closest = 0;
        for (size_t i = 1; i < bank.size(); ++i)
            if (nearest[i].distance < nearest[closest].distance)
                closest = i;
        std::printf("closest pair: %s and %s, %.2f dB apart\n", bank[closest]->name.c_str(),
                    bank[nearest[closest].index]->name.c_str(), nearest[closest].distance);
    }
    std::printf("level: lowest %.1f, highest %.1f, median %.1f dBFS\n", *std::min_element(levels.begin(), levels.end()),
                *std::max_element(levels.begin(), levels.end()), median(levels));
    return 0;
}
