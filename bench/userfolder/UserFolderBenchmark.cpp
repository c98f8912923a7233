// Times the creation of a plug-in instance whose user data folder holds, beside three ordinary user
// presets, one hostile entry of the kind a damaged disk, a prank or a careless script leaves there:
// named pipes, links to endless devices, very wide JSON objects, a huge sparse file; or many presets
// gathered from elsewhere whose parameter names no other file shares. Each case is printed beside
// the same creation over a clean folder, the baseline, with whether the three ordinary presets were
// listed. Options: --quick (one round each, for CI), --rounds <n> (the median is printed), --case
// <text> (only the cases whose description contains the text).
#include "presets/UserFileText.h"
#include "processor/CorvaneTesselProcessor.h"
#include "tests/support/PlantedFiles.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace corvane::testing;
using Clock = std::chrono::steady_clock;

struct Case
{
    std::string what;
    std::function<void(const juce::File& data)> plant;
};

juce::File presetsFolder(const juce::File& data)
{
    return data.getChildFile("Presets");
}

void writeOrdinaryPresets(const juce::File& data)
{
    presetsFolder(data).createDirectory();
    for (const char* name : { "Alpha", "Bravo", "Charlie" })
        presetsFolder(data)
            .getChildFile(juce::String(name) + ".tesselpreset")
            .replaceWithText(juce::String(R"({"name": ")") + name + R"(", "category": "Bass"})");
}

void writeWideFavourites(const juce::File& file, int properties)
{
    juce::FileOutputStream out(file);
    out.setPosition(0);
    out.truncate();
    out << R"({"favourites": ["user/Alpha"])";
    for (int i = 0; i < properties; ++i)
        out << ",\n  \"k" << i << "\": 1";
    out << "\n}";
}

// Presets gathered from many sources: each file's "params" object holds names no other file uses.
void writePresetsOfUnsharedNames(const juce::File& data, int files, int namesEach)
{
    for (int f = 0; f < files; ++f)
    {
        std::string text = R"({"name": "Gathered )" + std::to_string(f) + R"(", "category": "Pad", "params": {)";
        for (int i = 0; i < namesEach; ++i)
            text.append(i == 0 ? "\n" : ",\n")
                .append("    \"file")
                .append(std::to_string(f))
                .append("_param")
                .append(std::to_string(i))
                .append("\": 0.5");
        text.append("\n  }\n}");
        presetsFolder(data)
            .getChildFile("Gathered " + juce::String(f) + ".tesselpreset")
            .replaceWithData(text.data(), text.size());
    }
}

std::string inQuotes(const std::string& text)
{
    return std::string(1, '"').append(text).append(1, '"');
}

constexpr int asManyAsFit = std::numeric_limits<int>::max();

// The head, then unit(0), unit(1) ... separated by commas, at most `most` of them and as many as
// keep the file within the size the library reads, then the tail.
void writeUpToTheCap(const juce::File& file, const std::string& head, const std::string& tail, int most,
                     const std::function<std::string(int)>& unit)
{
    std::string text = head;
    const auto room = static_cast<size_t>(corvane::mostUserFileBytes) - tail.size();
    for (int i = 0; i < most; ++i)
    {
        const auto next = unit(i);
        if (text.size() + next.size() + 1 > room)
            break;
        if (i > 0)
            text += ',';
        text += next;
    }
    text += tail;
    file.replaceWithData(text.data(), text.size());
}

std::vector<Case> cases()
{
    const auto preset = [](const juce::File& data) { return presetsFolder(data).getChildFile("x.tesselpreset"); };
    const auto favourites = [](const juce::File& data) { return data.getChildFile("favourites.json"); };
    std::vector<Case> all;
#if !JUCE_WINDOWS // Windows keeps pipes and devices out of its folders
    for (const auto& target : { std::pair { "x.tesselpreset", +preset }, std::pair { "favourites.json", +favourites } })
    {
        // Named, not bound: clang 14 cannot capture a structured binding in a lambda.
        const char* const where = target.first;
        const auto entry = target.second;
        all.push_back({ std::string("pipe ") + where, [=](const juce::File& d) { makePipe(entry(d)); } });
        for (const char* device : { "/dev/zero", "/dev/urandom" })
            all.push_back(
                { std::string(where) + " -> " + device, [=](const juce::File& d) { linkTo(entry(d), device); } });
    }
#endif
    all.push_back(
        { "2.5 GB sparse x.tesselpreset", [=](const juce::File& d) { writeSparseFile(preset(d), 2500000000); } });
    all.push_back(
        { "2.5 GB sparse favourites.json", [=](const juce::File& d) { writeSparseFile(favourites(d), 2500000000); } });
    all.push_back({ "favourites.json of 300,000 properties",
                    [=](const juce::File& d) { writeWideFavourites(favourites(d), 300000); } });
    all.push_back({ "preset text ending in a minus sign", [=](const juce::File& d) {
                       preset(d).replaceWithText(R"({"name": "M", "category": "Pad", "params": {"cutoff": -)");
                   } });
    // The costliest files the library does read and parse, each at one of its caps, and one past them.
    const std::string head = R"({"name": "Full", "category": "Pad", "tags": [)";
    const auto fill = [=](const juce::File& d, int most, const std::string& unit) {
        writeUpToTheCap(preset(d), head, "]}", most, [=](int) { return unit; });
    };
    all.push_back({ "full-size preset: one string", [=](const juce::File& d) {
                       const auto length = static_cast<size_t>(corvane::mostUserFileBytes) - head.size() - 5;
                       fill(d, 1, inQuotes(std::string(length, 'x')));
                   } });
    all.push_back({ "preset: 16,000 numbers", [=](const juce::File& d) { fill(d, 16000, "0"); } });
    all.push_back({ "preset: 16,000 empty objects", [=](const juce::File& d) { fill(d, 16000, "{}"); } });
    all.push_back({ "full-size preset: numbers", [=](const juce::File& d) { fill(d, asManyAsFit, "0"); } });
    all.push_back(
        { "full-size preset: names of 1 KB", [=](const juce::File& d) {
             writeUpToTheCap(preset(d), R"({"name": "Long", "category": "Pad", "params": {)", "}}", asManyAsFit,
                             [](int i) { return inQuotes(std::to_string(i).append(1000, 'n')).append(": 1"); });
         } });
    all.push_back(
        { "full-size favourites.json: stars", [=](const juce::File& d) {
             writeUpToTheCap(favourites(d), "{\r\n  \"favourites\": [", "\r\n  ]\r\n}", asManyAsFit, [](int i) {
                 return std::string("\r\n    ").append(inQuotes("user/Starred preset " + std::to_string(i)));
             });
         } });
    for (const int properties : { 10000, 30000, 100000, 300000, 2000000 })
        all.push_back({ "preset of " + std::to_string(properties) + " properties", [=](const juce::File& d) {
                           const auto text = widePresetText(properties);
                           preset(d).replaceWithData(text.data(), text.size());
                       } });
    for (const auto& [files, count] :
         { std::pair { 100, "100" }, std::pair { 300, "300" }, std::pair { 1000, "1,000" } })
        all.push_back({ std::string(count) + " presets of 1,000 unshared names",
                        [files = files](const juce::File& d) { writePresetsOfUnsharedNames(d, files, 1000); } });
    return all;
}

struct Options
{
    int rounds = 5;
    std::string only;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--quick") == 0)
            o.rounds = 1;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc)
            o.only = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: %s [--quick] [--rounds n] [--case text]\n", argv[0]);
            std::exit(2);
        }
    }
    return o;
}
struct Creation
{
    double milliseconds = 0.0;
    bool listed = false; // all three ordinary presets
};

Creation createIn(const juce::File& data)
{
    const auto start = Clock::now();
    corvane::CorvaneTesselProcessor processor(data);
    Creation made { std::chrono::duration<double, std::milli>(Clock::now() - start).count(), true };
    for (const char* key : { "user/Alpha", "user/Bravo", "user/Charlie" })
        made.listed = made.listed && processor.presetLibrary.findByKey(key) != nullptr;
    return made;
}

// A fresh data folder with the three ordinary presets and whatever the case plants, created in.
Creation createWith(const Case& c)
{
    juce::TemporaryFile folder;
    writeOrdinaryPresets(folder.getFile());
    c.plant(folder.getFile());
    // The framework's pool of names keeps those an earlier round brought until its next collection,
    // due every 30 s: collected now, every round reads the folder as the first instance in a host
    // does, and not as one that finds the names already pooled.
    juce::StringPool::getGlobalPool().garbageCollect();
    const auto made = createIn(folder.getFile());
    folder.getFile().deleteRecursively();
    return made;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const Case baseline { "clean folder", [](const juce::File&) {} };
    int status = 0;

    std::printf("%-40s %12s %12s  %s\n", "planted beside three presets", "creation", "baseline", "listed");
    for (const auto& c : cases())
    {
        if (c.what.find(options.only) == std::string::npos)
            continue;
        std::vector<double> planted;
        std::vector<double> clean;
        bool listed = true;
        for (int r = 0; r < options.rounds; ++r)
        {
            clean.push_back(createWith(baseline).milliseconds);
            const auto made = createWith(c);
            planted.push_back(made.milliseconds);
            listed = listed && made.listed;
        }
        std::printf("%-40s %9.1f ms %9.1f ms  %s\n", c.what.c_str(), median(planted), median(clean),
                    listed ? "all" : "NOT ALL");
        std::fflush(stdout);
        status |= listed ? 0 : 1;
    }
    return status;
}
