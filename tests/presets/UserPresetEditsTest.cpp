#include "presets/UserPresetEdits.h"
#include "tests/presets/PresetTestSupport.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#if !JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace corvane
{
namespace
{
using testing::TemporaryLibrary;

std::string presetText(const std::string& name, const char* category = "Pad")
{
    return R"({"name": )" + juce::JSON::toString(juce::String::fromUTF8(name.c_str())).toStdString()
         + R"(, "category": ")" + category + R"(", "params": {"cutoff": 700}})";
}

std::vector<std::string> presetFileNames(const TemporaryLibrary& temp)
{
    std::vector<std::string> names;
    for (const auto& file : temp.presets().findChildFiles(juce::File::findFiles, false))
        names.push_back(file.getFileName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

const Preset& listed(const TemporaryLibrary& temp, const std::string& name)
{
    for (const auto& preset : temp.library.userPresets)
        if (preset.name == name)
            return preset;
    throw std::runtime_error("not listed: " + name);
}

using Names = std::vector<std::string>;

TEST(UserPresetRename, WritesTheNewFileRemovesTheOldAndMovesTheFavourite)
{
    TemporaryLibrary temp;
    temp.write("Presets/Bass 1.tesselpreset", presetText("Bass 1", "Bass"));
    temp.write("Presets/Other.tesselpreset", presetText("Other"));
    temp.library.rescanUserPresets();
    temp.library.setFavourite("user/Bass 1", true);
    temp.library.setFavourite("user/Other", true);

    ASSERT_TRUE(renameUserPreset(temp.library, listed(temp, "Bass 1"), "  Deep: Bass  "));
    EXPECT_EQ(presetFileNames(temp), (Names { "Deep- Bass.tesselpreset", "Other.tesselpreset" }));
    const auto* renamed = temp.library.findByKey("user/Deep- Bass");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->category, presets::Category::bass);
    EXPECT_EQ(renamed->params.at("cutoff"), 700.0f) << "the stored preset, not anything current";
    EXPECT_EQ(temp.library.favourites, (std::set<std::string, std::less<>> { "user/Deep- Bass", "user/Other" }));
    temp.library.loadFavourites();
    EXPECT_EQ(temp.library.favourites, (std::set<std::string, std::less<>> { "user/Deep- Bass", "user/Other" }))
        << "the file holds the moved mark";

    // The same name rewrites the file in place and leaves the favourites alone.
    const auto before = temp.read("favourites.json");
    temp.write("Presets/Deep- Bass.tesselpreset", presetText("Deep- Bass", "Bass"));
    temp.library.rescanUserPresets();
    ASSERT_TRUE(renameUserPreset(temp.library, listed(temp, "Deep- Bass"), "Deep- Bass"));
    EXPECT_EQ(presetFileNames(temp), (Names { "Deep- Bass.tesselpreset", "Other.tesselpreset" }));
    EXPECT_EQ(temp.read("Presets/Deep- Bass.tesselpreset").find("\r\n") != std::string::npos, true)
        << "rewritten in the library's own format";
    EXPECT_EQ(temp.read("favourites.json"), before);
}

// Where the file system ignores letter case (Windows), the new name and the old one name the same
// file: the rename rewrites it and must not then delete it. Everywhere, one file remains.
TEST(UserPresetRename, ChangingOnlyTheLetterCaseKeepsThePreset)
{
    TemporaryLibrary temp;
    temp.write("Presets/bass one.tesselpreset", presetText("bass one", "Bass"));
    temp.library.rescanUserPresets();
    temp.library.setFavourite("user/bass one", true);

    ASSERT_TRUE(renameUserPreset(temp.library, listed(temp, "bass one"), "Bass One"));
    const auto files = temp.presets().findChildFiles(juce::File::findFiles, false);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].loadFileAsString().contains("\"Bass One\""));
    ASSERT_EQ(temp.library.userPresets.size(), 1u);
    EXPECT_EQ(temp.library.userPresets[0].name, "Bass One");
    EXPECT_EQ(temp.library.favourites, (std::set<std::string, std::less<>> { "user/Bass One" }));
}

// A refused rename changes nothing: every file keeps its bytes, every preset its key and its
// favourite mark. Save-as may replace a preset of the same name; a rename never takes another
// preset's file.
TEST(UserPresetRename, RefusesWithoutChangingAnything)
{
    struct Case
    {
        const char* what;
        const char* file; // the file whose entry is renamed
        const char* newName;
    };
    const Case cases[] {
        { "an empty name", "Mine.tesselpreset", "" },
        { "a name of only spaces", "Mine.tesselpreset", "   " },
        { "the name of another user preset", "Mine.tesselpreset", "Other" },
        { "a name whose safe form is another user preset's", "Mine.tesselpreset", "a/b" },
        { "a hand-edited entry to the name it shares with another file", "twin.tesselpreset", "Other" },
#if !JUCE_WINDOWS
        // A folder that is not empty where the new file would go makes its write fail. (Windows
        // moves such a folder aside instead, so there the case cannot be made this way.)
        { "a write that fails", "Mine.tesselpreset", "New" },
#endif
    };
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        temp.library.loadFactoryPresets();
        temp.write("Presets/Mine.tesselpreset", presetText("Mine"));
        temp.write("Presets/Other.tesselpreset", presetText("Other", "Bass"));
        temp.write("Presets/a-b.tesselpreset", presetText("a-b"));
        temp.write("Presets/twin.tesselpreset", presetText("Other", "Keys"));
#if !JUCE_WINDOWS
        temp.write("Presets/New.tesselpreset/inside", "x");
#endif
        temp.library.rescanUserPresets();
        temp.library.setFavourite("user/Mine", true);
        temp.library.setFavourite("user/Other", true);
        const auto keys = [&] {
            std::multiset<std::string> all;
            for (const auto& preset : temp.library.userPresets)
                all.insert(presetKey(preset));
            return all;
        };
        const auto filesBefore = testing::filesBelow(temp.folder.getFile());
        const auto keysBefore = keys();
        const auto favouritesBefore = temp.library.favourites;

        const Preset* entry = nullptr;
        for (const auto& preset : temp.library.userPresets)
            if (temp.library.userPresetSource(preset).getFileName() == c.file)
                entry = &preset;
        ASSERT_NE(entry, nullptr) << c.what;
        EXPECT_FALSE(renameUserPreset(temp.library, *entry, c.newName)) << c.what;
        EXPECT_EQ(testing::filesBelow(temp.folder.getFile()), filesBefore) << c.what;
        EXPECT_EQ(keys(), keysBefore) << c.what;
        EXPECT_EQ(temp.library.favourites, favouritesBefore) << c.what;
    }

    TemporaryLibrary temp;
    temp.library.loadFactoryPresets();
    temp.write("Presets/Mine.tesselpreset", presetText("Mine"));
    temp.library.rescanUserPresets();
    const auto before = testing::filesBelow(temp.folder.getFile());
    EXPECT_FALSE(renameUserPreset(temp.library, temp.library.factoryPresets[0], "Stolen")) << "factory presets";
    Preset copy = listed(temp, "Mine");
    EXPECT_FALSE(renameUserPreset(temp.library, copy, "New")) << "a copy is not a listed preset";
    EXPECT_EQ(testing::filesBelow(temp.folder.getFile()), before);
}

// A hand-made preset the reader takes can grow in the library's writing: a control character in its
// description becomes a six-byte escape. When the renamed file would be too large to read back, the
// rename is refused and the preset keeps its file; otherwise it is renamed with every byte kept.
TEST(UserPresetRename, APresetThatWouldGrowPastTheCapKeepsItsFile)
{
    struct Case
    {
        const char* what;
        size_t controlBytes;
        bool renamed;
    };
    const Case cases[] {
        { "a description that grows past the cap", 200000, false },
        { "a description that grows but fits", 30000, true },
    };
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        const std::string description(c.controlBytes, '\x01');
        temp.write("Presets/Hand.tesselpreset",
                   R"({"name": "Hand", "category": "Pad", "description": ")" + description + R"("})");
        temp.library.rescanUserPresets();
        ASSERT_EQ(temp.library.userPresets.size(), 1u) << c.what;
        temp.library.setFavourite("user/Hand", true);
        const auto before = testing::filesBelow(temp.folder.getFile());

        EXPECT_EQ(renameUserPreset(temp.library, listed(temp, "Hand"), "Renamed"), c.renamed) << c.what;

        PresetLibrary next(temp.folder.getFile());
        next.rescanUserPresets();
        next.loadFavourites();
        ASSERT_EQ(next.userPresets.size(), 1u) << c.what << ": the preset is listed by a new instance";
        EXPECT_TRUE(next.userPresets[0].description == description) << c.what;
        EXPECT_EQ(next.userPresets[0].name, c.renamed ? "Renamed" : "Hand") << c.what;
        EXPECT_TRUE(next.isFavourite(presetKey(next.userPresets[0]))) << c.what;
        if (!c.renamed)
        {
            EXPECT_TRUE(testing::filesBelow(temp.folder.getFile()) == before) << c.what;
        }
    }
}

#if !JUCE_WINDOWS
// The old file goes only after the new one is written: on a full disk the preset keeps its file,
// byte for byte, no file takes the new name, and its favourite mark stays where it was.
TEST(UserPresetRename, AFullDiskKeepsTheOldFileAndWritesNoNewOne)
{
    TemporaryLibrary temp;
    Preset mine;
    mine.name = "Mine";
    mine.params["cutoff"] = 700.0f;
    ASSERT_TRUE(temp.library.saveUserPreset(mine));
    temp.library.setFavourite("user/Mine", true);
    const auto before = testing::filesBelow(temp.folder.getFile());

    bool renamed = true;
    {
        testing::FullDisk full;
        ASSERT_TRUE(full.active());
        renamed = renameUserPreset(temp.library, listed(temp, "Mine"), "Renamed");
    }
    EXPECT_FALSE(renamed);
    EXPECT_EQ(testing::filesBelow(temp.folder.getFile()), before);
    ASSERT_EQ(temp.library.userPresets.size(), 1u);
    EXPECT_EQ(temp.library.userPresets[0].name, "Mine");
    EXPECT_EQ(temp.library.favourites, (std::set<std::string, std::less<>> { "user/Mine" }));
}
#endif

TEST(UserPresetDelete, RemovesTheFileAndItsFavouriteMarkOnly)
{
    TemporaryLibrary temp;
    temp.write("Presets/A.tesselpreset", presetText("A"));
    temp.write("Presets/B.tesselpreset", presetText("B"));
    temp.library.rescanUserPresets();
    temp.library.setFavourite("user/A", true);
    const auto favouritesBefore = temp.read("favourites.json");

    ASSERT_TRUE(deleteUserPreset(temp.library, listed(temp, "B")));
    EXPECT_EQ(presetFileNames(temp), (Names { "A.tesselpreset" }));
    EXPECT_EQ(temp.read("favourites.json"), favouritesBefore) << "not a favourite: the file is not rewritten";

    ASSERT_TRUE(deleteUserPreset(temp.library, listed(temp, "A")));
    EXPECT_TRUE(presetFileNames(temp).empty());
    EXPECT_TRUE(temp.library.userPresets.empty());
    temp.library.loadFavourites();
    EXPECT_TRUE(temp.library.favourites.empty());
}

// A hand-edited file may store another name than its own. Its entry stands for that file: delete
// and rename act on it, and never on the file that the stored name would be saved under.
TEST(UserPresetHandEdited, DeleteAndRenameActOnTheFileTheEntryCameFrom)
{
    struct Case
    {
        const char* what;
        bool rename;
        const char* newName;
        Names filesAfter;
        Names namesAfter;
    };
    const Case cases[] {
        { "delete", false, "", { "a-b.tesselpreset" }, { "a-b" } },
        { "rename", true, "fresh", { "a-b.tesselpreset", "fresh.tesselpreset" }, { "a-b", "fresh" } },
        { "rename to its stored name", true, "x y", { "a-b.tesselpreset", "x y.tesselpreset" }, { "a-b", "x y" } },
    };
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        temp.write("Presets/x.tesselpreset", presetText("x y"));
        temp.write("Presets/a-b.tesselpreset", presetText("a-b"));
        temp.library.rescanUserPresets();
        const Preset& entry = listed(temp, "x y");
        const bool ok = c.rename ? renameUserPreset(temp.library, entry, c.newName)
                                 : deleteUserPreset(temp.library, entry);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(presetFileNames(temp), c.filesAfter) << c.what;
        Names names;
        for (const auto& preset : temp.library.userPresets)
            names.push_back(preset.name);
        EXPECT_EQ(names, c.namesAfter) << c.what << ": the entry does not come back at the rescan";
    }

    // The stored name "a/b" would be saved as a-b: deleting its entry must not take that other preset.
    TemporaryLibrary temp;
    temp.write("Presets/x.tesselpreset", presetText("a/b"));
    temp.write("Presets/a-b.tesselpreset", presetText("a-b"));
    temp.library.rescanUserPresets();
    ASSERT_TRUE(deleteUserPreset(temp.library, listed(temp, "a/b")));
    EXPECT_EQ(presetFileNames(temp), (Names { "a-b.tesselpreset" }));
}

TEST(UserPresetHandEdited, TwoFilesWithOneNameAreDeletedOneAtATime)
{
    TemporaryLibrary temp;
    temp.write("Presets/one.tesselpreset", presetText("Twin"));
    temp.write("Presets/two.tesselpreset", presetText("Twin"));
    temp.library.rescanUserPresets();
    ASSERT_EQ(temp.library.userPresets.size(), 2u);
    ASSERT_TRUE(deleteUserPreset(temp.library, temp.library.userPresets[1]));
    EXPECT_EQ(presetFileNames(temp).size(), 1u);
    ASSERT_EQ(temp.library.userPresets.size(), 1u);
    ASSERT_TRUE(deleteUserPreset(temp.library, temp.library.userPresets[0]));
    EXPECT_TRUE(presetFileNames(temp).empty());
}

// Stored names and typed names that look like paths never make a flow touch a file outside Presets.
TEST(UserPresetConfinement, NoFlowWritesOrRemovesAFileOutsideThePresetsFolder)
{
    const char* hostile[] { "../escape", "../../escape", "..\\escape", "/tmp/escape",       "sub/escape", "~/escape",
                            "~",         "..",           "C:\\escape", "\\\\server\\escape" };
    for (const char* name : hostile)
    {
        for (const bool rename : { false, true })
        {
            TemporaryLibrary temp;
            // Decoys where a name taken as a path would land.
            temp.write("escape.tesselpreset", "decoy");
            temp.write("Presets/sub/escape.tesselpreset", "decoy");
            temp.library.saveFavourites(); // rewritten alike when a rename changes no mark
            temp.write("Presets/hand.tesselpreset", presetText(name));
            temp.library.rescanUserPresets();
            ASSERT_EQ(temp.library.userPresets.size(), 1u) << name;
            const auto outside = [&] {
                auto files = testing::filesBelow(temp.folder.getFile());
                std::erase_if(files, [](const auto& f) {
                    return f.first.rfind("Presets/", 0) == 0 && f.first.find('/', 8) == std::string::npos;
                });
                return files;
            };
            const auto before = outside();

            const Preset& entry = temp.library.userPresets[0];
            if (rename)
                EXPECT_TRUE(renameUserPreset(temp.library, entry, name)) << name;
            else
                EXPECT_TRUE(deleteUserPreset(temp.library, entry)) << name;
            auto after = outside();
            EXPECT_EQ(after, before) << name << (rename ? " (rename)" : " (delete)");
            for (const auto& file : temp.presets().findChildFiles(juce::File::findFiles, false))
                EXPECT_EQ(file.getFileName().contains("hand"), false) << name << ": the old file is gone";
        }
    }
}

TEST(UserPresetFiles, SameFileFollowsIdentityNotOnlyTheName)
{
    TemporaryLibrary temp;
    const auto a = temp.write("Presets/a.tesselpreset", presetText("a"));
    const auto b = temp.presets().getChildFile("A.tesselpreset");
    EXPECT_TRUE(isSameFile(a, a));
#if JUCE_WINDOWS
    EXPECT_TRUE(isSameFile(a, b)) << "names that differ in case name one file";
#else
    EXPECT_FALSE(isSameFile(a, b)) << "two names on a file system that tells case apart";
    // A second name for the same file stands in for a folder that ignores letter case.
    ASSERT_EQ(::link(a.getFullPathName().toRawUTF8(), b.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE(isSameFile(a, b));
#endif
    EXPECT_FALSE(isSameFile(temp.presets().getChildFile("none"), temp.presets().getChildFile("other")));
}

// Two instances share the folder without locking: each sees the other's files at its next rescan,
// and favourites.json stays a valid file whoever wrote it last.
TEST(UserPresetTwoInstances, SeeEachOthersFilesAtTheNextRescanAndKeepFavouritesValid)
{
    TemporaryLibrary temp;
    PresetLibrary other(temp.folder.getFile());
    Preset preset;
    preset.name = "Shared";
    ASSERT_TRUE(temp.library.saveUserPreset(preset));
    EXPECT_TRUE(other.userPresets.empty());
    other.rescanUserPresets();
    ASSERT_NE(other.findByKey("user/Shared"), nullptr);

    ASSERT_TRUE(deleteUserPreset(other, other.userPresets[0]));
    temp.library.rescanUserPresets();
    EXPECT_EQ(temp.library.findByKey("user/Shared"), nullptr);
    EXPECT_FALSE(deleteUserPreset(temp.library, preset)) << "a preset the other instance removed";

    for (int i = 0; i < 20; ++i)
    {
        auto& writer = i % 2 == 0 ? temp.library : other;
        writer.loadFavourites();
        writer.setFavourite("factory/" + std::to_string(i % 3), i % 4 < 2);
        const auto parsed = juce::JSON::parse(temp.folder.getFile().getChildFile("favourites.json"));
        const auto* keys = parsed.getProperty("favourites", {}).getArray();
        ASSERT_NE(keys, nullptr) << i;
        for (const auto& key : *keys)
            EXPECT_TRUE(key.isString()) << i;
    }
}
} // namespace
} // namespace corvane
