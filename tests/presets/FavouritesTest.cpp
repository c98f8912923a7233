#include "presets/UserFileText.h"
#include "tests/presets/PresetTestSupport.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
using testing::TemporaryLibrary;

TEST(Favourites, FileFormsGiveTheseSets)
{
    struct Case
    {
        const char* what;
        const char* text; // null: no file
        std::set<std::string, std::less<>> expected;
    };
    const Case cases[] {
        { "missing file", nullptr, {} },
        { "empty file", "", {} },
        { "invalid JSON", "{\"favourites\": [", {} },
        { "array at the root", R"(["factory/Hive Classic"])", {} },
        { "not an array", R"({"favourites": "factory/Hive Classic"})", {} },
        { "keys", R"({"favourites": ["user/b", "factory/a", "user/b"]})", { "factory/a", "user/b" } },
        { "other element types", R"({"favourites": [5, null, true, "k"]})", { "5", "", "1", "k" } },
    };
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        temp.library.favourites.insert("stale");
        if (c.text != nullptr)
            temp.write("favourites.json", c.text);
        temp.library.loadFavourites();
        EXPECT_EQ(temp.library.favourites, c.expected) << c.what;
        EXPECT_EQ(temp.folder.getFile().getChildFile("favourites.json").existsAsFile(), c.text != nullptr) << c.what;
    }
}

TEST(Favourites, EveryChangeRewritesTheSortedFile)
{
    TemporaryLibrary temp;
    temp.library.setFavourite("user/Zed", true);
    temp.library.setFavourite("factory/Hive Classic", true);
    temp.library.setFavourite("user/Caf\xC3\xA9", true);
    EXPECT_TRUE(temp.library.isFavourite("user/Zed"));
    EXPECT_FALSE(temp.library.isFavourite("user/zed"));
    EXPECT_EQ(temp.read("favourites.json"), "{\r\n"
                                            "  \"favourites\": [\r\n"
                                            "    \"factory/Hive Classic\",\r\n"
                                            "    \"user/Caf\xC3\xA9\",\r\n"
                                            "    \"user/Zed\"\r\n"
                                            "  ]\r\n"
                                            "}");

    PresetLibrary reloaded(temp.folder.getFile());
    reloaded.loadFavourites();
    EXPECT_EQ(reloaded.favourites, temp.library.favourites);

    for (const char* key : { "user/Zed", "factory/Hive Classic", "user/Caf\xC3\xA9" })
        temp.library.setFavourite(key, false);
    EXPECT_EQ(temp.read("favourites.json"), "{\r\n  \"favourites\": []\r\n}");

    // Removing a key that is not there still writes the file.
    temp.write("favourites.json", "garbage");
    temp.library.setFavourite("never/added", false);
    EXPECT_EQ(temp.read("favourites.json"), "{\r\n  \"favourites\": []\r\n}");
}

TEST(Favourites, UnwritableFolderKeepsTheChangeInMemory)
{
    juce::TemporaryFile blocker;
    blocker.getFile().replaceWithText("not a folder");
    PresetLibrary library(blocker.getFile().getChildFile("data"));
    library.setFavourite("factory/Hive Classic", true);
    EXPECT_TRUE(library.isFavourite("factory/Hive Classic"));
    blocker.getFile().deleteFile();
}

using Keys = std::set<std::string, std::less<>>;

// `count` different keys of `length` bytes each: the prefix, a five-digit number, then padding.
Keys manyKeys(size_t count, size_t length, const std::string& prefix = "user/")
{
    Keys keys;
    for (size_t i = 0; i < count; ++i)
    {
        auto number = std::to_string(i);
        auto key = prefix + std::string(5 - number.size(), '0') + number;
        key.resize(length, 'x');
        keys.insert(key);
    }
    return keys;
}

// The bytes the file takes for these keys in the layout the library writes: four spaces, the
// quoted key, a comma but on the last, and CR LF per key, inside 28 bytes of frame.
size_t writtenSize(const Keys& keys)
{
    size_t size = 28;
    for (const auto& key : keys)
        size += key.size() + 9;
    return size - 1;
}

// Whatever the set has grown to, favourites.json always reads back whole: a set whose file would
// be too large to read is not written, and the stars already saved stay in the file.
TEST(Favourites, TheFileIsNeverWrittenBeyondWhatItsReaderTakes)
{
    // The largest set of 40-byte keys whose file fits, then one key that grows it to the byte.
    const size_t fits = (static_cast<size_t>(mostUserFileBytes) - 27) / 49;
    Keys atTheCap = manyKeys(fits, 40);
    const auto room = static_cast<size_t>(mostUserFileBytes) - writtenSize(atTheCap);
    atTheCap.insert(std::string("user/~").append(room - 9 - 6, 'y'));
    ASSERT_EQ(writtenSize(atTheCap), static_cast<size_t>(mostUserFileBytes));

    struct Case
    {
        const char* what;
        Keys keys;
        bool written;
    };
    const Case cases[] {
        { "a file of exactly the cap", atTheCap, true },
        { "a file one byte over the cap",
          [&] {
              auto keys = atTheCap;
              auto last = keys.extract(std::prev(keys.end())).value();
              keys.insert(last + "y");
              return keys;
          }(),
          false },
        { "a file within the cap with more keys than the reader takes", manyKeys(17000, 5, ""), false },
    };
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        temp.library.setFavourite("factory/Hive Classic", true);
        const auto before = temp.read("favourites.json");

        temp.library.favourites = c.keys;
        temp.library.saveFavourites();
        PresetLibrary reloaded(temp.folder.getFile());
        reloaded.loadFavourites();
        if (c.written)
        {
            EXPECT_EQ(temp.read("favourites.json").size(), writtenSize(c.keys)) << c.what;
            EXPECT_TRUE(reloaded.favourites == c.keys) << c.what << ": read back " << reloaded.favourites.size();
        }
        else
        {
            EXPECT_TRUE(temp.read("favourites.json") == before) << c.what;
            EXPECT_TRUE(reloaded.favourites == Keys { "factory/Hive Classic" }) << c.what;
        }
        EXPECT_TRUE(temp.library.favourites == c.keys) << c.what << ": the set keeps the change";
    }
}

// A file written by hand (or by an older version) more compactly than the library writes: it reads
// whole, and a star that the library's layout cannot fit beside its keys loses none of them.
TEST(Favourites, AStarOnACompactFileNearTheCapLosesNoKey)
{
    TemporaryLibrary temp;
    const Keys keys = manyKeys(5301, 44);
    std::string compact = "{\"favourites\":[";
    for (const auto& key : keys)
        compact += "\"" + key + "\",\n";
    compact.resize(compact.size() - 2);
    compact += "]}";
    ASSERT_LE(compact.size(), static_cast<size_t>(mostUserFileBytes));
    ASSERT_GT(writtenSize(keys), static_cast<size_t>(mostUserFileBytes));
    temp.write("favourites.json", compact);

    temp.library.loadFavourites();
    ASSERT_TRUE(temp.library.favourites == keys) << temp.library.favourites.size();
    temp.library.setFavourite("factory/Polar Drift", true);
    EXPECT_TRUE(temp.read("favourites.json") == compact) << temp.read("favourites.json").size();

    PresetLibrary next(temp.folder.getFile());
    next.loadFavourites();
    EXPECT_TRUE(next.favourites == keys) << next.favourites.size();
}

#if !JUCE_WINDOWS
// A star on a full disk must not cost the stars already saved: the file keeps its bytes, the set
// keeps the change, and the next save that fits writes every key.
TEST(Favourites, AFullDiskKeepsTheFileAsItWasAndTheChangeInMemory)
{
    for (const rlim_t room : { rlim_t { 0 }, rlim_t { 20 } })
    {
        TemporaryLibrary temp;
        temp.library.setFavourite("factory/Hive Classic", true);
        temp.library.setFavourite("user/Mine", true);
        const auto before = temp.read("favourites.json");
        {
            testing::FullDisk full(room);
            ASSERT_TRUE(full.active());
            temp.library.setFavourite("factory/Polar Drift", true);
        }
        EXPECT_EQ(temp.read("favourites.json"), before) << room;
        EXPECT_TRUE(temp.library.isFavourite("factory/Polar Drift")) << room;

        temp.library.setFavourite("user/Later", true);
        PresetLibrary reloaded(temp.folder.getFile());
        reloaded.loadFavourites();
        EXPECT_EQ(reloaded.favourites, temp.library.favourites) << room;
    }
}
#endif
} // namespace
} // namespace corvane
