#include "presets/UserFileText.h"
#include "tests/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#if !JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace corvane
{
namespace
{
using testing::TemporaryLibrary;

void writeSparse(const juce::File& file, juce::int64 size)
{
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(out.setPosition(size - 1));
    out.writeByte(' ');
}

// What the library may meet under a preset's or favourites.json's name: only a regular file within
// the size cap is read, links followed, and it reads as the framework's own loader reads it.
TEST(ReadUserFileText, ReadsOnlyRegularFilesWithinTheCap)
{
    struct Case
    {
        const char* what;
        std::function<void(const juce::File& entry)> make;
        bool read;
        const char* text = nullptr; // when set, the text it reads as; else as the framework's loader reads it
    };
    static const std::string preset = R"({"name": "A", "category": "Pad"})";
    std::vector<Case> cases {
        { "a preset file", [](const juce::File& f) { f.replaceWithText(preset); }, true },
        { "an empty file", [](const juce::File& f) { f.create(); }, true },
        // The framework's own loader reads a byte past this one.
        { "a UTF-8 byte-order mark alone", [](const juce::File& f) { f.replaceWithData("\xEF\xBB\xBF", 3); }, true,
          "" },
        { "UTF-16 with a byte-order mark",
          [](const juce::File& f) { f.replaceWithText("{\"name\": \"\xC3\xA9\"}", true, true); }, true },
        { "a file of the cap's size", [](const juce::File& f) { writeSparse(f, mostUserFileBytes); }, true },
        { "a file one byte over the cap", [](const juce::File& f) { writeSparse(f, mostUserFileBytes + 1); }, false },
        { "a 2.5 GB sparse file", [](const juce::File& f) { writeSparse(f, 2500000000); }, false },
        { "a folder", [](const juce::File& f) { f.createDirectory(); }, false },
        { "nothing", [](const juce::File&) {}, false },
    };
#if !JUCE_WINDOWS
    const auto linkTo = [](const juce::File& target) {
        return [=](const juce::File& f) { ASSERT_TRUE(target.createSymbolicLink(f, false)); };
    };
    const auto elsewhere = [](const juce::File& f) { return f.getParentDirectory().getSiblingFile("elsewhere"); };
    cases.push_back({ "a named pipe",
                      [](const juce::File& f) { ASSERT_EQ(::mkfifo(f.getFullPathName().toRawUTF8(), 0600), 0); },
                      false });
    cases.push_back({ "a link to /dev/zero", linkTo(juce::File("/dev/zero")), false });
    cases.push_back({ "a link to /dev/urandom", linkTo(juce::File("/dev/urandom")), false });
    cases.push_back({ "a link to a preset file",
                      [=](const juce::File& f) {
                          elsewhere(f).replaceWithText(preset);
                          linkTo(elsewhere(f))(f);
                      },
                      true });
    cases.push_back({ "a link to nowhere", [=](const juce::File& f) { linkTo(elsewhere(f))(f); }, false });
#endif
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        temp.presets().createDirectory();
        const auto entry = temp.presets().getChildFile("x.tesselpreset");
        c.make(entry);
        const auto text = readUserFileText(entry);
        ASSERT_EQ(text.has_value(), c.read) << c.what;
        if (text)
        {
            EXPECT_EQ(*text, c.text != nullptr ? juce::String(c.text) : entry.loadFileAsString()) << c.what;
        }
    }
}
} // namespace
} // namespace corvane
