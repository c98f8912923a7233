#include "processor/CorvaneTesselProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#if !JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace corvane
{
namespace
{
using Names = std::vector<std::string>;
using Keys = std::set<std::string, std::less<>>;

// A preset file whose "params" object holds this many properties, about 17 bytes each.
std::string widePreset(int properties)
{
    std::string text = R"({"name": "Wide", "category": "Pad", "params": {)";
    for (int i = 0; i < properties; ++i)
        text.append(i == 0 ? "\n" : ",\n").append("    \"p").append(std::to_string(i)).append("\": 0.5");
    return text.append("\n  }\n}");
}

void write(const juce::File& file, const std::string& text)
{
    file.replaceWithData(text.data(), text.size());
}

void writeSparse(const juce::File& file, juce::int64 size)
{
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.setPosition(size - 1));
    out.writeByte('}');
}

#if !JUCE_WINDOWS
void pipeAt(const juce::File& file)
{
    ASSERT_EQ(::mkfifo(file.getFullPathName().toRawUTF8(), 0600), 0);
}

void linkTo(const juce::File& file, const char* target)
{
    ASSERT_TRUE(juce::File(target).createSymbolicLink(file, false));
}
#endif

struct Made
{
    double seconds;
    Names presets;
    Keys favourites;
};

// Makes an instance on a data folder holding two user presets and a star, plus whatever the case
// plants, and reports how long the making took and what the instance lists.
Made makeWith(const std::function<void(const juce::File& data)>& plant)
{
    juce::TemporaryFile folder;
    const auto data = folder.getFile();
    data.getChildFile("Presets").createDirectory();
    for (const char* name : { "Alpha", "Bravo" })
        write(data.getChildFile("Presets").getChildFile(juce::String(name) + ".tesselpreset"),
              std::string(R"({"name": ")") + name + R"(", "category": "Bass"})");
    write(data.getChildFile("favourites.json"), R"({"favourites": ["user/Alpha"]})");
    plant(data);

    const auto start = std::chrono::steady_clock::now();
    CorvaneTesselProcessor processor(data);
    Made made { std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), {}, {} };
    for (const auto& preset : processor.presetLibrary.userPresets)
        made.presets.push_back(preset.name);
    made.favourites = processor.presetLibrary.favourites;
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
        { "a 2.5 GB sparse file", "Presets/x.tesselpreset", [](const juce::File& f) { writeSparse(f, 2500000000); } },
        { "a 2.5 GB sparse file", "favourites.json", [](const juce::File& f) { writeSparse(f, 2500000000); } },
        { "10,000 properties in 170 KB", "Presets/x.tesselpreset",
          [](const juce::File& f) { write(f, widePreset(10000)); } },
        { "300,000 properties in 6 MB", "Presets/x.tesselpreset",
          [](const juce::File& f) { write(f, widePreset(300000)); } },
        { "a text cut after a minus sign", "Presets/x.tesselpreset",
          [](const juce::File& f) { write(f, R"({"name": "Cut", "category": "Pad", "params": {"cutoff": -)"); } },
        { "a text cut after a minus sign", "favourites.json",
          [](const juce::File& f) { write(f, R"({"favourites": [-)"); } },
    };
#if !JUCE_WINDOWS
    for (const char* entry : { "Presets/x.tesselpreset", "favourites.json" })
    {
        cases.push_back({ "a pipe", entry, pipeAt });
        cases.push_back({ "a link to /dev/zero", entry, [](const juce::File& f) { linkTo(f, "/dev/zero"); } });
        cases.push_back({ "a link to /dev/urandom", entry, [](const juce::File& f) { linkTo(f, "/dev/urandom"); } });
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
