// Times the preset browser with the factory bank and a large user folder (2,000 preset files in a
// temporary data folder by default): opening it (the rescan of the folder and the favourites
// included), the refresh after one keystroke in the search box, and a full paint at scale 1 and
// 2. Beside the keystroke refresh it prints the refresh as first written, one gathering pass per
// sidebar entry, as the baseline. Options: --quick (a few files and rounds, for CI),
// --files <n> (user preset files), --rounds <n> (repetitions; the median is printed).
#include "gui/browser/Browser.h"
#include "gui/look/Typefaces.h"
#include "presets/BrowserListing.h"
#include "presets/JsonText.h"
#include "presets/Utf8Text.h"
#include "processor/CorvaneTesselProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// User presets as people save them: a name, a category, a few tags, a sentence and about twenty
// parameter values, written by the library itself so that the files are exactly ours.
void writeUserPresets(corvane::PresetLibrary& library, int count)
{
    static const char* words[] { "warm", "dark", "wide", "soft", "bright", "glassy", "deep", "airy", "dusty", "round" };
    static const char* ids[] { "cutoff", "res",       "f_env",    "aenv_a",  "aenv_d", "aenv_s", "aenv_r",
                               "o1_uni", "o1_detune", "o2_level", "sub",     "noise",  "ch_mix", "dl_mix",
                               "rv_mix", "rv_decay",  "lfo_rate", "lfo_cut", "drive",  "master" };
    std::vector<corvane::Preset> presets;
    for (int i = 0; i < count; ++i)
    {
        corvane::Preset p;
        p.name = std::string(words[i % 10]) + " " + words[(i / 10) % 10] + " " + std::to_string(i);
        p.category = static_cast<corvane::presets::Category>(i % corvane::presets::numCategories);
        p.tags = { words[(i + 3) % 10], words[(i + 7) % 10], "mine" };
        p.description = "A sound of my own, number " + std::to_string(i) + ", made for the evening set.";
        for (int k = 0; k < 20; ++k)
            p.params[ids[k]] = 0.25f + 0.01f * static_cast<float>((i + k) % 50);
        presets.push_back(std::move(p));
    }
    // saveUserPreset rescans after each file; writing the same text directly keeps set-up short.
    const auto folder = library.root.getChildFile("Presets");
    folder.createDirectory();
    for (const auto& p : presets)
        library.userPresetFile(p.name).replaceWithText(
            corvane::fromUtf8(corvane::toJsonText(corvane::presetToJson(p))));
}

struct Options
{
    int files = 2000;
    int rounds = 21;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--quick") == 0)
        {
            o.files = 100;
            o.rounds = 3;
        }
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            o.files = std::max(0, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else
        {
            std::fprintf(stderr, "usage: %s [--quick] [--files n] [--rounds n]\n", argv[0]);
            std::exit(2);
        }
    }
    return o;
}

void report(const char* what, double ms, double aim)
{
    std::printf("%-52s %9.2f ms   (aim %5.0f ms)\n", what, ms, aim);
}
} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;

    juce::TemporaryFile dataFolder;
    int status = 0;
    {
        corvane::CorvaneTesselProcessor processor(dataFolder.getFile());
        writeUserPresets(processor.presetLibrary, options.files);
        for (int i = 0; i < 40; ++i)
            processor.presetLibrary.favourites.insert("factory/" + processor.presetLibrary.factoryPresets[i * 3].name);
        processor.presetLibrary.saveFavourites();

        // The editor window holds the typefaces while it is open; without it each text would load them.
        const auto faces = corvane::gui::getFaces();
        corvane::gui::ThemeSource theme;
        corvane::gui::Browser browser(processor, theme, nullptr);
        browser.setBounds(16, 64, 868, 372);

        std::vector<double> open;
        for (int r = 0; r < options.rounds; ++r)
        {
            browser.setVisible(false);
            open.push_back(milliseconds([&] { browser.setVisible(true); }));
        }
        std::printf("%zu factory and %zu user presets, median of %d rounds\n",
                    processor.presetLibrary.factoryPresets.size(), processor.presetLibrary.userPresets.size(),
                    options.rounds);
        if (processor.presetLibrary.userPresets.size() != static_cast<size_t>(options.files))
            status = 1;
        report("open (rescan, favourites, refresh)", median(open), 250.0);

        // Typing "warm" one letter at a time, then deleting it again: each change refreshes.
        const char* texts[] { "w", "wa", "war", "warm", "war", "wa", "w", "" };
        std::vector<double> keystroke;
        for (int r = 0; r < options.rounds; ++r)
            for (const char* text : texts)
            {
                browser.search.setText(text, false);
                keystroke.push_back(milliseconds([&] { browser.textEditorTextChanged(browser.search); }));
            }
        report("keystroke refresh", median(keystroke), 16.0);

        // Where a refresh spends most of its time: gathering the list and the sidebar counts. Ours counts
        // every entry in one walk; the baseline gathers once per sidebar entry, as first written.
        std::vector<double> gathering;
        std::vector<double> baseline;
        const std::string key = processor.currentPresetKey.load();
        for (int r = 0; r < options.rounds; ++r)
            for (const char* text : texts)
            {
                gathering.push_back(
                    milliseconds([&] { corvane::presets::listPresets(processor.presetLibrary, {}, text, key); }));
                baseline.push_back(milliseconds([&] {
                    auto results = corvane::presets::gatherPresets(processor.presetLibrary, {}, text);
                    for (const auto& f : corvane::presets::sidebarFilters)
                        results = corvane::presets::gatherPresets(processor.presetLibrary, f, "");
                }));
            }
        report("  gathering: list, then counts in one walk", median(gathering), 16.0);
        report("  baseline: list, then one pass per sidebar entry", median(baseline), 16.0);

        for (const float scale : { 1.0f, 2.0f })
        {
            std::vector<double> paint;
            juce::Image image(juce::Image::ARGB, juce::roundToInt(868.0f * scale), juce::roundToInt(372.0f * scale),
                              true);
            for (int r = 0; r < options.rounds; ++r)
                paint.push_back(milliseconds([&] {
                    juce::Graphics g(image);
                    g.addTransform(juce::AffineTransform::scale(scale));
                    browser.paintEntireComponent(g, true);
                }));
            const std::string what = "paint at scale " + std::to_string(static_cast<int>(scale));
            report(what.c_str(), median(paint), 16.0);
        }
    }
    dataFolder.getFile().deleteRecursively();
    return status;
}
