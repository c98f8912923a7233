/*
 * Tests PresetLibrary against real files in a throwaway data folder. Rescanning lists only valid
 * user presets, sorted by presetNameLess. findByKey resolves whole factory/ or user/ keys. Saving
 * writes under the safe file name and rescans, and a failed save leaves both the files and the
 * list as they were. Each test writes raw bytes through TemporaryLibrary, then calls
 * rescanUserPresets, saveUserPreset or loadFactoryPresets before reading userPresets or
 * factoryPresets, because the lists reflect the folder only after those calls. Name length, letter
 * case and disk space are the file system's own, queried at run time, so the expectations follow
 * each platform.
 */
#include "presets/JsonText.h"
#include "presets/UserFileText.h"
#include "tests/presets/PresetTestSupport.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#if !JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace corvane
{
namespace
{
using testing::TemporaryLibrary;

// Builds the smallest object a preset file must hold. The name is pasted in unescaped, so callers
// pass only names that need no JSON escaping.
std::string presetText(const std::string& name, const char* category = "Pad")
{
    return std::string(R"({"name": ")") + name + R"(", "category": ")" + category + R"("})";
}

// Collects names in list order, so comparing against a vector checks the sort order as well as the
// membership.
std::vector<std::string> userNames(const PresetLibrary& library)
{
    std::vector<std::string> names;
    for (const auto& preset : library.userPresets)
        names.push_back(preset.name);
    return names;
}

// Every other field keeps its default, and isUser picks the key prefix that findByKey matches
// against.
Preset named(const std::string& name, bool isUser = false)
{
    Preset preset;
    preset.name = name;
    preset.isUser = isUser;
    return preset;
}

TEST(PresetNameLess, FoldsAsciiCaseAndComparesBytesUnsigned)
{
    struct Case
    {
        std::vector<std::string> names;
        std::vector<std::string> sorted;
    };
    // Each case isolates one rule. "ab" after "a b" shows space (0x20) sorts before 'b'. "_x"
    // before "A" shows folding goes to lower case, since '_' is 0x5F, below 'a' at 0x61 but above
    // 'A' at 0x41. The last case shows a lead byte above 0x7F sorts after 'z' (0x7A), so bytes
    // compare as unsigned.
    const Case cases[] {
        { { "cherry", "Banana", "apple" }, { "apple", "Banana", "cherry" } },
        { { "ab", "a b", "a" }, { "a", "a b", "ab" } },
        { { "b", "_x", "A" }, { "_x", "A", "b" } },
        { { "caf\xC3\xA9", "cafz", "caf" }, { "caf", "cafz", "caf\xC3\xA9" } },
    };
    for (const auto& c : cases)
    {
        std::vector<Preset> presets;
        for (const auto& name : c.names)
            presets.push_back(named(name));
        std::sort(presets.begin(), presets.end(), presetNameLess);
        std::vector<std::string> names;
        for (const auto& p : presets)
            names.push_back(p.name);
        EXPECT_EQ(names, c.sorted);
    }
    // Names equal after folding are neither less than the other, so std::sort may place them in
    // either order.
    EXPECT_FALSE(presetNameLess(named("Same"), named("sAME")));
    EXPECT_FALSE(presetNameLess(named("sAME"), named("Same")));
}

TEST(PresetLibraryRescan, ListsValidFilesSortedAndSkipsTheRest)
{
    TemporaryLibrary temp;
    temp.write("Presets/one.tesselpreset", presetText("cherry"));
    temp.write("Presets/two.tesselpreset", presetText("Banana", "piano"));
    temp.write("Presets/three.tesselpreset", presetText("apple"));
    temp.write("Presets/.hidden.tesselpreset", presetText("hidden"));
    temp.write("Presets/notes.txt", presetText("text file"));
    temp.write("Presets/broken.tesselpreset", "{ \"name\": \"broken\", ");
    temp.write("Presets/rejected.tesselpreset", presetText("no category", "Polka"));
    temp.write("Presets/array.tesselpreset", "[" + presetText("in array") + "]");
    temp.write("Presets/sub/deep.tesselpreset", presetText("in subfolder"));
    // A folder that carries the preset extension must be skipped like any other non-file.
    temp.presets().getChildFile("folder.tesselpreset").createDirectory();

    temp.library.rescanUserPresets();
    // A dot-prefixed file is still listed. The .txt file, the cut-off JSON, the unknown category,
    // the top-level array, the subfolder's file and the folder are all skipped.
    EXPECT_EQ(userNames(temp.library), (std::vector<std::string> { "apple", "Banana", "cherry", "hidden" }));
    for (const auto& preset : temp.library.userPresets)
        EXPECT_TRUE(preset.isUser);
    // Index 1 is "Banana", whose lower-case "piano" category maps to synthPiano.
    EXPECT_EQ(temp.library.userPresets[1].category, presets::Category::synthPiano);

    // After the folder vanishes, a rescan must drop the entries it listed before rather than keep
    // them.
    temp.presets().deleteRecursively();
    temp.library.rescanUserPresets();
    EXPECT_TRUE(temp.library.userPresets.empty());
}

// Where the file system tells letter case apart (Linux), UPPER.TESSELPRESET is a name of another
// kind, and a hand-made Bass.TESSELPRESET no second "Bass" beside the one saved; where it does not
// (Windows), the extension's case plays no part and saving "Bass" replaces that very file.
TEST(PresetLibraryRescan, MatchesTheExtensionAsTheFileSystemComparesNames)
{
    TemporaryLibrary temp;
    temp.write("Presets/UPPER.TESSELPRESET", presetText("Upper"));
    temp.write("Presets/Mixed.TesselPreset", presetText("Mixed"));
    temp.write("Presets/Bass.TESSELPRESET", presetText("Bass"));
    Preset saved = named("Bass");
    saved.params["cutoff"] = 900.0f;
    ASSERT_TRUE(temp.library.saveUserPreset(saved));

    using Names = std::vector<std::string>;
    const Names listed = juce::File::areFileNamesCaseSensitive() ? Names { "Bass" }
                                                                 : Names { "Bass", "Mixed", "Upper" };
    EXPECT_EQ(userNames(temp.library), listed);
    // Either way exactly one "Bass" is listed, and its key must lead to the preset saved through
    // the library.
    const auto* bass = temp.library.findByKey("user/Bass");
    ASSERT_NE(bass, nullptr);
    EXPECT_EQ(bass->params, saved.params) << "the saved preset, not the hand-made file";
}

TEST(PresetLibraryRescan, SurvivesHundredsOfCorruptHugeAndNonUtf8Files)
{
    TemporaryLibrary temp;
    // A fixed seed makes the random-byte files the same on every run.
    std::mt19937 random(7);
    int valid = 0;
    // Of 300 files, only those with i % 6 == 0 are valid, which is 50. The largest nesting,
    // 2,000,000 brackets, goes to file 3 alone; the other files of that kind get 5000.
    for (int i = 0; i < 300; ++i)
    {
        const auto path = "Presets/file" + juce::String(i) + ".tesselpreset";
        std::string bytes;
        switch (i % 6)
        {
            case 0:
                bytes = presetText("valid " + std::to_string(i));
                ++valid;
                break;
            case 1: // random bytes, neither JSON nor UTF-8
                for (int b = 0; b < 4000; ++b)
                    bytes += static_cast<char>(random() & 0xFF);
                break;
            case 2: // Latin-1 text in an otherwise broken object
                bytes = "{\"name\": \"Caf\xE9\", \"category\": ";
                break;
            case 3: // nesting far deeper than any file of ours
                bytes = std::string(i == 3 ? 2000000 : 5000, '[');
                break;
            case 4: // a huge but valid string in a rejected object
                bytes = "{\"name\": \"" + std::string(3000000, 'x') + "\", \"category\": \"none\"}";
                break;
            default: // truncated valid file
                bytes = presetText("cut").substr(0, 20);
                break;
        }
        temp.write(path, bytes);
    }
    temp.library.rescanUserPresets();
    EXPECT_EQ(static_cast<int>(temp.library.userPresets.size()), valid);
    for (const auto& preset : temp.library.userPresets)
        EXPECT_EQ(preset.name.rfind("valid ", 0), 0u) << preset.name;
}

TEST(PresetLibraryFind, MatchesWholeKeysByteForByteFactoryFirst)
{
    TemporaryLibrary temp;
    temp.library.loadFactoryPresets(R"({ "presets": [ {"name": "Hive Classic", "category": "Pad"} ] })");
    // A user preset with the same name as a factory one, so the prefix alone tells the two apart.
    temp.write("Presets/a.tesselpreset", presetText("Hive Classic"));
    temp.write("Presets/b.tesselpreset", R"({"name": "Twin", "category": "Pad", "description": "first"})");
    temp.write("Presets/c.tesselpreset", R"({"name": "Twin", "category": "Pad", "description": "second"})");
    temp.library.rescanUserPresets();

    const auto* factory = temp.library.findByKey("factory/Hive Classic");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, &temp.library.factoryPresets[0]);
    const auto* user = temp.library.findByKey("user/Hive Classic");
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->isUser);

    const auto* twin = temp.library.findByKey("user/Twin");
    ASSERT_NE(twin, nullptr);
    // Sorted by name, the list is "Hive Classic", "Twin", "Twin", so index 1 is the first Twin.
    EXPECT_EQ(twin, &temp.library.userPresets[1]) << "the first of equal names in list order";

    // A missing prefix, an empty key, a difference in letter case (in the name or the prefix), a
    // partial name, a trailing space and an empty name must all miss.
    for (const char* key : { "Hive Classic", "", "factory/hive classic", "Factory/Hive Classic", "factory/Hive",
                             "factory/Hive Classic ", "user/" })
        EXPECT_EQ(temp.library.findByKey(key), nullptr) << key;
}

TEST(PresetLibrarySave, WritesUnderTheSafeNameAndRescans)
{
    TemporaryLibrary temp;
    Preset preset = named("a/b");
    preset.params["cutoff"] = 900.0f;
    ASSERT_TRUE(temp.library.saveUserPreset(preset));
    // '/' is replaced by '-', so the file stays directly in Presets under a-b.tesselpreset.
    EXPECT_TRUE(temp.presets().getChildFile("a-b.tesselpreset").existsAsFile());
    // The stored preset takes the safe name, so its key is "user/a-b", not "user/a/b".
    const auto* saved = temp.library.findByKey("user/a-b");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->params.at("cutoff"), 900.0f);
    EXPECT_EQ(preset.name, "a/b") << "the caller's copy is untouched";

    // Saving the same name again replaces the one file instead of adding a second, and the
    // rescanned list holds the new value.
    preset.params["cutoff"] = 400.0f;
    ASSERT_TRUE(temp.library.saveUserPreset(preset));
    EXPECT_EQ(temp.presets().findChildFiles(juce::File::findFiles, false).size(), 1);
    ASSERT_EQ(temp.library.userPresets.size(), 1u);
    EXPECT_EQ(temp.library.userPresets[0].params.at("cutoff"), 400.0f);

    // A blank name has no safe file name, so the save fails and no file is added.
    EXPECT_FALSE(temp.library.saveUserPreset(named("   ")));
    EXPECT_EQ(temp.presets().findChildFiles(juce::File::findFiles, false).size(), 1);
}

TEST(PresetLibrarySave, FailsWithoutTouchingTheListWhenTheFolderCannotBeMade)
{
    TemporaryLibrary temp;
    temp.write("Presets/x.tesselpreset", presetText("kept"));
    temp.library.rescanUserPresets();
    // A file where the data folder should be makes the Presets folder impossible to create.
    juce::TemporaryFile blocker;
    blocker.getFile().replaceWithText("not a folder");
    PresetLibrary blocked(blocker.getFile());
    EXPECT_FALSE(blocked.saveUserPreset(named("new")));
    // The failed save must not have added the preset to the in-memory list.
    EXPECT_TRUE(blocked.userPresets.empty());
    blocker.getFile().deleteFile();
}

// What the library writes, a new instance reads: a preset whose file would be larger than the reader
// takes is not written, and an existing file of its name keeps its bytes.
TEST(PresetLibrarySave, WritesNoFileTooLargeToReadBack)
{
    Preset bare = named("Large");
    // frame is the written size of the preset with an empty description, so room is how many
    // description bytes reach the cap exactly.
    const auto frame = toJsonText(presetToJson(bare)).size();
    const auto room = static_cast<size_t>(mostUserFileBytes) - frame;
    struct Case
    {
        const char* what;
        std::string description;
        bool saved;
    };
    const Case cases[] {
        { "a file of exactly the cap", std::string(room, 'd'), true },
        { "a file one byte over the cap", std::string(room + 1, 'd'), false },
        { "a file over the cap once its control characters are escaped", std::string(room / 6 + 1, '\x02'), false },
    };
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        // Saving the bare preset first gives an existing file whose bytes must survive a refused
        // save.
        ASSERT_TRUE(temp.library.saveUserPreset(bare));
        const auto before = temp.read("Presets/Large.tesselpreset");
        Preset large = bare;
        large.description = c.description;

        EXPECT_EQ(temp.library.saveUserPreset(large), c.saved) << c.what;
        // A fresh instance reads only what is on disk, so the check covers what was written, not
        // the first library's memory.
        PresetLibrary next(temp.folder.getFile());
        next.rescanUserPresets();
        ASSERT_EQ(next.userPresets.size(), 1u) << c.what;
        EXPECT_TRUE(next.userPresets[0].description == (c.saved ? c.description : "")) << c.what;
        if (c.saved)
        {
            EXPECT_EQ(temp.read("Presets/Large.tesselpreset").size(), static_cast<size_t>(mostUserFileBytes)) << c.what;
        }
        else
        {
            EXPECT_TRUE(temp.read("Presets/Large.tesselpreset") == before) << c.what;
        }
    }
}

// Every name the file system takes for a preset's file saves and lists, however long: what is
// written first, beside the file, must not need a longer name than the file itself. One byte more
// than the file system takes fails cleanly.
TEST(PresetLibrarySave, TheLongestNameTheFileSystemTakesSaves)
{
    TemporaryLibrary temp;
    ASSERT_TRUE(temp.presets().createDirectory());
#if JUCE_WINDOWS
    const size_t longestFileName = 255;
#else
    const auto longestFileName =
        static_cast<size_t>(::pathconf(temp.presets().getFullPathName().toRawUTF8(), _PC_NAME_MAX));
#endif
    // The extension takes 13 bytes, so where the system allows 255 bytes a name may have 242.
    const size_t longest = longestFileName - std::strlen(".tesselpreset");
    // Linux counts bytes, so names of multi-byte characters are as long in bytes.
    std::vector<std::string> pieces { "n" };
#if !JUCE_WINDOWS
    pieces.insert(pieces.end(), { "\xC3\xA9", "\xE2\x98\x85" });
#endif
    std::vector<std::string> names;
    for (const auto& piece : pieces)
    {
        std::string name;
        // Only whole pieces are added, so a multi-byte character is never split, and 'z' pads to
        // the exact length. A 3-byte piece fits 80 times into 242 bytes, leaving 2 'z'.
        while (name.size() + piece.size() <= longest)
            name += piece;
        names.push_back(name.append(longest - name.size(), 'z'));
    }
    for (const auto& name : names)
    {
        ASSERT_EQ(name.size(), longest);
        EXPECT_TRUE(temp.library.saveUserPreset(named(name))) << name;
        EXPECT_NE(temp.library.findByKey("user/" + name), nullptr) << name;
    }
    EXPECT_EQ(temp.library.userPresets.size(), names.size());

    // Snapshotting everything below the data folder, not just Presets, also catches any file left
    // behind beside the target.
    const auto before = testing::filesBelow(temp.folder.getFile());
    EXPECT_FALSE(temp.library.saveUserPreset(named(std::string(longest + 1, 'n'))));
    EXPECT_EQ(testing::filesBelow(temp.folder.getFile()), before);
    EXPECT_EQ(temp.library.userPresets.size(), names.size());
}

#if !JUCE_WINDOWS
// Saving over a preset's name on a full disk reports failure and leaves that preset's file and the
// list as they were, whether the disk is full from the first byte or fills in mid-write.
TEST(PresetLibrarySave, AFullDiskKeepsTheExistingFileAndTheList)
{
    // Zero room fills the disk before the first byte; 40 bytes lets the write start and then fail
    // partway.
    for (const rlim_t room : { rlim_t { 0 }, rlim_t { 40 } })
    {
        TemporaryLibrary temp;
        Preset mine = named("Mine");
        mine.params["cutoff"] = 700.0f;
        ASSERT_TRUE(temp.library.saveUserPreset(mine));
        ASSERT_TRUE(temp.library.saveUserPreset(named("Other")));
        const auto before = temp.read("Presets/Mine.tesselpreset");
        // A copy of the list, so that any rescan or change during the failed save shows up in the
        // comparison below.
        const auto listBefore = temp.library.userPresets;

        mine.params["cutoff"] = 300.0f;
        mine.description = "the replacement";
        bool saved = true;
        {
            testing::FullDisk full(room);
            ASSERT_TRUE(full.active());
            saved = temp.library.saveUserPreset(mine);
        }
        EXPECT_FALSE(saved) << room;
        EXPECT_EQ(temp.read("Presets/Mine.tesselpreset"), before) << room;
        ASSERT_EQ(temp.library.userPresets.size(), listBefore.size()) << room;
        for (size_t i = 0; i < listBefore.size(); ++i)
        {
            EXPECT_EQ(temp.library.userPresets[i].name, listBefore[i].name) << room;
            EXPECT_EQ(temp.library.userPresets[i].params, listBefore[i].params) << room;
        }
    }
}
#endif

TEST(PresetLibraryUserFile, NamesFromTheFileNotTheFileNameAndNeverLeaveTheFolder)
{
    TemporaryLibrary temp;
    temp.write("Presets/x.tesselpreset", presetText("y"));
    temp.library.rescanUserPresets();
    ASSERT_NE(temp.library.findByKey("user/y"), nullptr);
    // The key comes from the name inside the file ("y"), while the file actually found is
    // x.tesselpreset; userPresetFile maps from the name alone.
    EXPECT_EQ(temp.library.userPresetFile("y"), temp.presets().getChildFile("y.tesselpreset"));

    // Each name would step out of Presets if used as a path: parent steps, absolute paths, home
    // shortcuts, a drive path, and a separator.
    const char* hostile[] { "../../escape", "..\\..\\escape", "/etc/passwd", "sub/../../x", "..", "~",
                            "~root",        "C:\\Windows\\x", "a/b" };
    for (const char* name : hostile)
    {
        const auto file = temp.library.userPresetFile(name);
        EXPECT_EQ(file.getParentDirectory(), temp.presets()) << name;
        EXPECT_TRUE(file.getFileName().endsWith(".tesselpreset")) << name;
    }
    // The separator becomes '-', matching the file saveUserPreset writes for that name.
    EXPECT_EQ(temp.library.userPresetFile("a/b"), temp.presets().getChildFile("a-b.tesselpreset"));
}

TEST(PresetLibraryFactory, UnreadableDocumentsLeaveTheListEmpty)
{
    TemporaryLibrary temp;
    // The stale entry is pushed before each load, so an empty result shows that a failed load
    // clears the old list.
    for (const char* document : { "", "not json", R"({"presets": {}})", R"({"other": []})", R"([1, 2])" })
    {
        temp.library.factoryPresets.push_back(named("stale"));
        temp.library.loadFactoryPresets(document);
        EXPECT_TRUE(temp.library.factoryPresets.empty()) << document;
    }
    // The view's length is 3 with a NUL first byte, so the text read is not cut at the NUL.
    temp.library.loadFactoryPresets(std::string_view("\0{}", 3));
    EXPECT_TRUE(temp.library.factoryPresets.empty());

    // The number 7 and the empty name are skipped, while the rest keep document order, B before A,
    // with no sorting.
    temp.library.loadFactoryPresets(R"({ "presets": [ {"name": "B", "category": "Bass"}, 7,
        {"name": "", "category": "Pad"}, {"name": "A", "category": "Pad"} ] })");
    ASSERT_EQ(temp.library.factoryPresets.size(), 2u);
    EXPECT_EQ(temp.library.factoryPresets[0].name, "B");
    EXPECT_EQ(temp.library.factoryPresets[1].name, "A");
}
} // namespace
} // namespace corvane
