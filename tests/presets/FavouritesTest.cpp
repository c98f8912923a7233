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
