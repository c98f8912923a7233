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

// A preset or favourites file is only ever replaced by a text its reader takes back whole; any other
// text is refused as a full disk is, and the file keeps its bytes.
TEST(WriteUserFileText, WritesOnlyWhatTheReaderTakesBack)
{
    const auto cap = static_cast<size_t>(mostUserFileBytes);
    // An array of one string, `size` bytes once written with each line feed as CR LF.
    const auto arrayOf = [](size_t size, const char* lineEnd) {
        return std::string("[") + lineEnd + "\"" + std::string(size - 8, 's') + "\"" + lineEnd + "]";
    };
    struct Case
    {
        const char* what;
        std::string text;
        bool written;
    };
    const Case cases[] {
        { "a text of exactly the cap", arrayOf(cap, "\r\n"), true },
        { "a text that reaches the cap once its line feeds are CR LF", arrayOf(cap, "\n"), true },
        { "a text one byte over the cap once its line feeds are CR LF", arrayOf(cap + 1, "\n"), false },
        { "a text nested deeper than the reader goes", std::string(100, '[') + std::string(100, ']'), false },
        { "a text that is no JSON", "{\"favourites\": [", false },
    };
    for (const auto& c : cases)
    {
        TemporaryLibrary temp;
        const auto file = temp.write("favourites.json", "{\"favourites\": []}");
        EXPECT_EQ(writeUserFileText(file, juce::String::fromUTF8(c.text.data(), static_cast<int>(c.text.size()))),
                  c.written)
            << c.what;
        const auto read = readUserFileText(file);
        ASSERT_TRUE(read.has_value()) << c.what;
        if (c.written)
        {
            EXPECT_EQ(static_cast<size_t>(file.getSize()), cap) << c.what;
        }
        else
        {
            EXPECT_EQ(*read, "{\"favourites\": []}") << c.what;
        }
    }
}
} // namespace
} // namespace corvane
