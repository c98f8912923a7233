#include "processor/CorvaneTesselProcessor.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/SmallStack.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace corvane
{
namespace
{
using testing::widePresetText;
using Names = std::vector<std::string>;
using Keys = std::set<std::string, std::less<>>;

void write(const juce::File& file, const std::string& text)
{
    file.replaceWithData(text.data(), text.size());
}

struct Made
{
    double seconds;
    Names presets;
    Keys favourites;
};

// Makes an instance on a data folder holding two user presets and a star, plus whatever the case
// plants, and reports how long the making took and what the instance lists. With a stack size, the
// instance is made, used and destroyed on a thread with that stack; otherwise on the calling thread.
Made makeWith(const std::function<void(const juce::File& data)>& plant, size_t stackBytes = 0)
{
    juce::TemporaryFile folder;
    const auto data = folder.getFile();
    data.getChildFile("Presets").createDirectory();
    for (const char* name : { "Alpha", "Bravo" })
        write(data.getChildFile("Presets").getChildFile(juce::String(name) + ".tesselpreset"),
              std::string(R"({"name": ")") + name + R"(", "category": "Bass"})");
    write(data.getChildFile("favourites.json"), R"({"favourites": ["user/Alpha"]})");
    plant(data);

    Made made {};
    const auto make = [&] {
        const auto start = std::chrono::steady_clock::now();
        CorvaneTesselProcessor processor(data);
        made.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& preset : processor.presetLibrary.userPresets)
            made.presets.push_back(preset.name);
        made.favourites = processor.presetLibrary.favourites;
    };
    if (stackBytes == 0)
        make();
    else
        EXPECT_TRUE(testing::runOnStackOf(stackBytes, make));
    data.deleteRecursively();
    return made;
}

// A damaged disk, a prank or a careless script may leave anything in the user folder: a pipe
// blocks the reader until a writer comes, a device never ends, the framework's JSON objects cost
// time with the square of their properties. Whatever is planted, an instance is made at once and
// lists what else is there; a hostile favourites.json gives no stars, a hostile preset costs none.
TEST(ProcessorStartUp, SpecialAndOversizedUserFilesNeitherStallItNorHideTheRest)
{
    struct Case
    {
        const char* what;
        const char* entry; // below the data folder
        std::function<void(const juce::File& entry)> plant;
    };
    std::vector<Case> cases {
        { "a 2.5 GB sparse file", "Presets/x.tesselpreset",
          [](const juce::File& f) { ASSERT_TRUE(testing::writeSparseFile(f, 2500000000)); } },
        { "a 2.5 GB sparse file", "favourites.json",
          [](const juce::File& f) { ASSERT_TRUE(testing::writeSparseFile(f, 2500000000)); } },
        { "10,000 properties in 170 KB", "Presets/x.tesselpreset",
          [](const juce::File& f) { write(f, widePresetText(10000)); } },
        { "300,000 properties in 6 MB", "Presets/x.tesselpreset",
          [](const juce::File& f) { write(f, widePresetText(300000)); } },
        { "a text cut after a minus sign", "Presets/x.tesselpreset",
          [](const juce::File& f) { write(f, R"({"name": "Cut", "category": "Pad", "params": {"cutoff": -)"); } },
        { "a text cut after a minus sign", "favourites.json",
          [](const juce::File& f) { write(f, R"({"favourites": [-)"); } },
    };
#if !JUCE_WINDOWS
    for (const char* entry : { "Presets/x.tesselpreset", "favourites.json" })
    {
        cases.push_back({ "a pipe", entry, [](const juce::File& f) { ASSERT_TRUE(testing::makePipe(f)); } });
        cases.push_back({ "a link to /dev/zero", entry,
                          [](const juce::File& f) { ASSERT_TRUE(testing::linkTo(f, "/dev/zero")); } });
        cases.push_back({ "a link to /dev/urandom", entry,
                          [](const juce::File& f) { ASSERT_TRUE(testing::linkTo(f, "/dev/urandom")); } });
    }
#endif
    for (const auto& c : cases)
    {
        const bool favourites = juce::String(c.entry) == "favourites.json";
        const auto made = makeWith([&](const juce::File& data) {
            data.getChildFile(c.entry).deleteFile();
            c.plant(data.getChildFile(c.entry));
        });
        EXPECT_LT(made.seconds, 1.0) << c.what << " as " << c.entry;
        EXPECT_EQ(made.presets, (Names { "Alpha", "Bravo" })) << c.what << " as " << c.entry;
        EXPECT_EQ(made.favourites, favourites ? Keys {} : Keys { "user/Alpha" }) << c.what << " as " << c.entry;
    }
}

// Nesting costs the reader stack at every level, and a file of 10 KB nesting a level per byte
// overflows a thread's 1 MB. Behind a minus sign the framework's reading takes whatever character
// comes next as the number's first digit, so a quote there opens no string and a bracket or brace
// closes nothing. Each file is skipped, on the calling thread and on a thread of 512 KB alike, and
// the instance comes up with what else is there.
TEST(ProcessorStartUp, DeeplyNestedUserFilesAreSkippedEvenOnASmallStack)
{
    struct Case
    {
        const char* entry;  // below the data folder
        const char* prefix; // then only '['
    };
    const Case cases[] {
        { "Presets/x.tesselpreset", "" },
        { "Presets/x.tesselpreset", R"([-",)" },
        { "Presets/x.tesselpreset", R"([-',)" },
        { "Presets/x.tesselpreset", R"([-],)" },
        { "Presets/x.tesselpreset", R"({"a":-},"b":)" },
        { "favourites.json", R"({"favourites":)" },
        { "favourites.json", R"({"favourites":[-",)" },
        { "favourites.json", R"({"favourites":[-',)" },
        { "favourites.json", R"({"favourites":[-]],"b":)" },
        { "favourites.json", R"({"favourites":-},"b":)" },
    };
    for (const auto& c : cases)
        for (const int levels : { 10000, 200000 })
            for (const size_t stackBytes : { size_t { 0 }, size_t { 512 * 1024 } })
            {
                const auto made = makeWith(
                    [&](const juce::File& data) {
                        write(data.getChildFile(c.entry), c.prefix + std::string(static_cast<size_t>(levels), '['));
                    },
                    stackBytes);
                const bool favourites = juce::String(c.entry) == "favourites.json";
                const auto what = std::string(c.entry) + " of " + c.prefix + " and " + std::to_string(levels)
                                + (stackBytes == 0 ? " levels on the calling thread" : " levels on 512 KB of stack");
                EXPECT_EQ(made.presets, (Names { "Alpha", "Bravo" })) << what;
                EXPECT_EQ(made.favourites, favourites ? Keys {} : Keys { "user/Alpha" }) << what;
            }
}

// The checks that keep hostile entries out must let every real file in, however it is reached.
TEST(ProcessorStartUp, ValidFilesLoadWholeWhereverTheyLie)
{
    Keys manyStars;
    std::string text = "{\r\n  \"favourites\": [";
    for (int i = 0; i < 6000; ++i)
    {
        manyStars.insert("user/Starred preset " + std::to_string(i));
        text.append(i == 0 ? "\r\n    \"" : ",\r\n    \"")
            .append("user/Starred preset " + std::to_string(i))
            .append("\"");
    }
    text.append("\r\n  ]\r\n}");
    const auto made = makeWith([&](const juce::File& data) { write(data.getChildFile("favourites.json"), text); });
    EXPECT_EQ(made.favourites, manyStars) << "6,000 stars in " << text.size() << " bytes";

#if !JUCE_WINDOWS
    // Folders synchronised by hand often hold links to the real files.
    const auto linked = makeWith([](const juce::File& data) {
        const auto elsewhere = data.getChildFile("elsewhere");
        elsewhere.createDirectory();
        for (const char* name : { "favourites.json", "Presets/Alpha.tesselpreset" })
        {
            const auto file = data.getChildFile(name);
            const auto target = elsewhere.getChildFile(file.getFileName());
            ASSERT_TRUE(file.moveFileTo(target));
            ASSERT_TRUE(target.createSymbolicLink(file, false));
        }
    });
    EXPECT_EQ(linked.presets, (Names { "Alpha", "Bravo" }));
    EXPECT_EQ(linked.favourites, Keys { "user/Alpha" });
#endif
}
} // namespace
} // namespace corvane
