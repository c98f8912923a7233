/*
 * Builds a processor over a temporary home holding three extra user presets and four favourites,
 * opens its editor with the browser shown, and saves a picture after each step of one walk through
 * the browser. The steps share one browser, so their order matters. The window is widened and then
 * restored before any other picture. The search is cleared before a sidebar entry is clicked. The
 * card's modes are set while the user row chosen just before is shown. The test asserts nothing
 * itself: the saved pictures are its output.
 */
#include "gui/CorvaneTesselEditor.h"
#include "gui/EditorContent.h"
#include "gui/browser/Browser.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

// Writes the whole editor with its browser open, in the states a reviewer should look at, under
// <build>/editor-pictures: at scale 1, and the first state also in a window 1.5 times as wide.
namespace
{
// `tags` goes into the JSON as it stands, so callers pass an array literal. `description` is
// placed between quotes as it stands. The same params are used for all three presets, so the
// pictures differ only in name, category, tags and description.
void writeUserPreset(const juce::String& name, const char* category, const char* tags, const char* description)
{
    writeUserPresetFile(name + ".tesselpreset", name, category,
                        juce::String("\"tags\": ") + tags + ", \"description\": \"" + description
                            + "\", \"params\": {\"cutoff\": 900, \"res\": 0.55, \"f_type\": 1, \"aenv_a\": 120, "
                              "\"aenv_r\": 1400, \"aenv_s\": 0.6}");
}

struct BrowserPictures : ::testing::Test
{
    TemporaryHome home;
    std::unique_ptr<CorvaneTesselProcessor> processor;
    std::unique_ptr<CorvaneTesselEditor> editor;

    void SetUp() override
    {
        // The files are written before `newInstance`, so the library finds them when the processor
        // starts.
        writeUserPreset("Night Drive Bass", "Bass", R"(["dark", "moving", "analog"])",
                        "My own bass for the night set: round low end with a slow filter swell.");
        writeUserPreset("Glass Steps", "Glass", R"(["bright"])", "");
        writeUserPreset("Warm Keys 2", "Keys", "[]", "Rhodes-ish, a little warmer than the factory one.");
        processor = TemporaryHome::newInstance();
        // Stars are set through the library before the editor exists, so the favourites entry and
        // list show them from the first picture.
        for (const char* key : { "factory/Hive Classic", "factory/Reese", "user/Night Drive Bass", "factory/Celesta" })
            processor->presetLibrary.setFavourite(key, true);
        editor = std::make_unique<CorvaneTesselEditor>(*processor);
        editor->getContent().setBrowserVisible(true);
    }

    void TearDown() override { editor.reset(); }

    Browser& browser() { return editor->getContent().getBrowser(); }

    // Searches the current results by preset key and selects the matching row index. If the key is
    // not listed under the active filter, the test fails and names the key.
    void choose(const std::string& key)
    {
        for (size_t i = 0; i < browser().results.size(); ++i)
            if (presetKey(*browser().results[i]) == key)
                return browser().selectRow(static_cast<int>(i));
        FAIL() << key;
    }

    void save(const juce::String& name) { savePicture(paintComponent(*editor), name, "editor-pictures"); }
};
} // namespace

TEST_F(BrowserPictures, EveryStateAReviewerShouldSee)
{
    save("browser-all-presets");
    // 1350×840 is 1.5 times the 900×560 size restored below, so only this one picture is at the
    // wider size.
    editor->setSize(1350, 840);
    save("browser-all-presets-window-1350");
    editor->setSize(900, 560);

    browser().search.setText("warm", true);
    // Messages are pumped so the list reflects the query before painting.
    corvane::testing::pumpMessages();
    save("browser-search-warm");
    // Clearing the search keeps "warm" from narrowing the favourites and user pictures.
    browser().search.setText("", true);
    corvane::testing::pumpMessages();

    // Entry 1 is FAVOURITES and entry 2 is USER. A left press at (5, 5) chooses the entry's
    // filter.
    browser().sidebar.items[1]->mouseDown(mouseEvent(*browser().sidebar.items[1], { 5, 5 }, leftButton()));
    save("browser-favourites");

    browser().sidebar.items[2]->mouseDown(mouseEvent(*browser().sidebar.items[2], { 5, 5 }, leftButton()));
    choose("user/Night Drive Bass");
    save("browser-user-preset");

    // Modes are set directly on the card rather than through its buttons, each shown over the
    // chosen user preset.
    browser().card.setMode(PresetCard::saveAs);
    save("browser-save-as");

    browser().card.setMode(PresetCard::rename);
    save("browser-rename");

    browser().card.setMode(PresetCard::confirmDelete);
    save("browser-delete");
    SUCCEED();
}
