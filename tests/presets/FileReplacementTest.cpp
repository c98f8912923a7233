#include "presets/FileReplacement.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace corvane
{
namespace
{
// A fresh folder for one case, removed afterwards.
struct Folder
{
    juce::TemporaryFile temporary;

    Folder() { temporary.getFile().createDirectory(); }
    ~Folder() { temporary.getFile().deleteRecursively(); }

    juce::File operator/(const char* name) const { return temporary.getFile().getChildFile(name); }

    // Every file below the folder with its bytes: a leftover temporary file shows up here too.
    std::map<std::string, std::string> snapshot() const { return testing::filesBelow(temporary.getFile()); }
};

void writeBytes(const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out(file);
    out.write(bytes.data(), bytes.size());
}

// Stored files and hosts' expectations were formed by the framework's writer: the bytes must not change.
TEST(FileReplacement, WritesTheBytesOfTheFrameworksTextWriter)
{
    const char* texts[] { "", "{\n  \"favourites\": []\n}", "already CR LF\r\nthen LF\nthen a lone CR\rend\n",
                          "Caf\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x8E\xB9", "\n\n" };
    for (const char* text : texts)
    {
        for (const bool existed : { false, true })
        {
            Folder folder;
            const auto expected = folder / "expected.json";
            const auto target = folder / "target.json";
            expected.replaceWithText(juce::String::fromUTF8(text));
            if (existed)
                writeBytes(target, std::string(3000, 'x'));

            EXPECT_TRUE(replaceFileWithBytes(target, textFileBytes(juce::String::fromUTF8(text)))) << text;
            const auto files = folder.snapshot();
            EXPECT_EQ(files.size(), 2u) << text << ": no temporary file is left";
            EXPECT_EQ(files.at("target.json"), files.at("expected.json")) << text << (existed ? " over a file" : "");
        }
    }
}

// Whatever step fails, the caller hears false and the folder holds exactly what it held before.
TEST(FileReplacement, AFailedWriteLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    const std::string old = "{\r\n  \"favourites\": [\r\n    \"user/Kept\"\r\n  ]\r\n}";
    const juce::String text = "{\n  \"favourites\": [\n    \"user/Kept\",\n    \"user/New\"\n  ]\n}";
    struct Case
    {
        const char* what;
        const char* target;
        std::function<void(const Folder&)> arrange;
        std::optional<long> diskRoom; // bytes a file may grow to before the disk is full
    };
    const auto existing = [&](const Folder& f) { writeBytes(f / "target.json", old); };
    const Case cases[]
    {
        { "a missing folder", "absent/target.json", existing, std::nullopt },
#if !JUCE_WINDOWS
            { "a disk full from the first byte", "target.json", existing, 0 },
            { "a disk that fills in mid-write", "target.json", existing, 20 },
            { "a disk full from the first byte, no file yet", "target.json", [](const Folder&) {}, 0 },
            { "a disk that fills in mid-write, no file yet", "target.json", [](const Folder&) {}, 20 },
            // The rename is the last step: what was written must go again.
            { "a folder in the target's place", "target.json",
              [](const Folder& f) { writeBytes(f / "target.json/inside", "x"); }, std::nullopt },
#endif
    };
    for (const auto& c : cases)
    {
        Folder folder;
        c.arrange(folder);
        const auto before = folder.snapshot();
        bool written = true;
        {
#if !JUCE_WINDOWS
            std::optional<testing::FullDisk> full;
            if (c.diskRoom)
            {
                full.emplace(static_cast<rlim_t>(*c.diskRoom));
                ASSERT_TRUE(full->active()) << c.what;
            }
#endif
            written = replaceFileWithBytes(folder / c.target, textFileBytes(text));
        }
        EXPECT_FALSE(written) << c.what;
        EXPECT_EQ(folder.snapshot(), before) << c.what;
    }
}
} // namespace
} // namespace corvane
