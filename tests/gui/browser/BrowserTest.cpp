/*
 * Drives a real instance's browser over a temporary home that holds two user presets: "bass one"
 * in Bass and "Zed" in Pad. `OpenBrowser` makes the instance only in `SetUp`, after this fixture's
 * constructor has written the files, so the library lists them from the start. The helpers read
 * row keys from the list, type into the search and pump messages so the list catches up, send key
 * presses as if from the search box, and read a sidebar entry's count. Most numbers tie to the
 * listing: 158 presets, Hive Classic current at row 12, and the Bass block starting at 84 with 13
 * rows.
 */
#include "gui/browser/Browser.h"
#include "presets/BrowserListing.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/browser/BrowserTestSupport.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using presets::Category;
using presets::PresetFilter;

struct BrowserTest : OpenBrowser
{
    BrowserTest()
    {
        // Written in the constructor because `SetUp` then creates the instance, which reads the
        // presets folder.
        writeUserPresetFile("b.tesselpreset", "bass one", "Bass");
        writeUserPresetFile("z.tesselpreset", "Zed", "Pad");
    }

    std::vector<std::string> rowKeys()
    {
        std::vector<std::string> keys;
        for (const auto* p : browser().list.getItems())
            keys.push_back(presetKey(*p));
        return keys;
    }

    void type(const juce::String& text)
    {
        browser().search.setText(text, true);
        corvane::testing::pumpMessages();
    }

    bool press(int keyCode, juce::ModifierKeys mods = {})
    {
        // Key presses go through `Browser::keyPressed` with the search box as the originating
        // component. The result says whether the browser handled the key.
        return browser().keyPressed(juce::KeyPress(keyCode, mods, 0), &browser().search);
    }

    // Entry 0 is ALL, 1 is FAVOURITES, 2 is USER, and 3 + c is category c.
    int count(size_t entry) { return browser().sidebar.items[entry]->count; }
};
} // namespace

TEST_F(BrowserTest, OpensOnAllPresetsWithTheCurrentPresetChosen)
{
    EXPECT_EQ(browser().getFilter(), PresetFilter {});
    // 158 rows under ALL, with user/bass one at index 156.
    ASSERT_EQ(browser().results.size(), 158u);
    EXPECT_EQ(browser().list.getItems(), browser().results);
    EXPECT_EQ(presetKey(*browser().results[156]), "user/bass one");
    // Strings has 12 presets (entry 3 + 0 below), so the Pad block, and Hive Classic with it,
    // starts at row 12.
    EXPECT_EQ(browser().list.getSelectedRow(), 12) << "Hive Classic, first of the Pad block";
    ASSERT_NE(browser().card.getPreset(), nullptr);
    EXPECT_EQ(browser().card.getPreset()->name, "Hive Classic");

    EXPECT_EQ(count(0), 158);
    // A fresh home has no favourites, and the two written files make USER 2.
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(count(2), 2);
    EXPECT_EQ(count(3 + 1), 13);
    EXPECT_EQ(count(3 + 7), 13);
    EXPECT_EQ(count(3 + 0), 12);
    EXPECT_TRUE(browser().sidebar.items[0]->selected);
    EXPECT_FALSE(browser().sidebar.items[1]->selected);

    // Search box and columns where the editor expects them.
    EXPECT_EQ(browser().search.getBounds(), juce::Rectangle<int>(0, 0, 180, 30));
    // In the 868-wide browser, the search and sidebar share a 180 column, with the sidebar
    // starting 6 below the 30-high search. The list starts 10 further right and is 406 wide,
    // ending at 596. The card takes 606 to 868.
    EXPECT_EQ(browser().sidebar.getBounds(), juce::Rectangle<int>(0, 36, 180, 336));
    EXPECT_EQ(browser().list.getBounds(), juce::Rectangle<int>(190, 0, 406, 372));
    EXPECT_EQ(browser().card.getBounds(), juce::Rectangle<int>(606, 0, 262, 372));
    EXPECT_EQ(browser().search.getTextToShowWhenEmpty(),
              juce::String::fromUTF8("\xe2\x8c\x95  Search presets\xe2\x80\xa6"));
}

TEST_F(BrowserTest, EachKeystrokeNarrowsTheListAndTheSelectionFollowsTheCurrentPreset)
{
    type("w");
    const auto afterOne = browser().results.size();
    type("wa");
    const auto afterTwo = browser().results.size();
    type("war");
    // Adding letters only keeps or drops rows, so each count is at most the one before.
    EXPECT_GE(afterOne, afterTwo);
    EXPECT_GE(afterTwo, browser().results.size());
    EXPECT_EQ(browser().getQuery(), "war");
    // The browser's rows are exactly `gatherPresets` with the empty filter and the query.
    EXPECT_EQ(browser().results, presets::gatherPresets(processor().presetLibrary, {}, "war"));
    EXPECT_GE(browser().list.getSelectedRow(), 0) << "Hive Classic is tagged warm";
    EXPECT_EQ(presetKey(*browser().results[static_cast<size_t>(browser().list.getSelectedRow())]), current());

    type("bass one");
    EXPECT_EQ(rowKeys(), (std::vector<std::string> { "user/bass one" }));
    // When the current preset is not in the results no row is selected, yet the card keeps showing
    // it.
    EXPECT_EQ(browser().list.getSelectedRow(), -1);
    EXPECT_EQ(browser().card.getPreset()->name, "Hive Classic") << "the card shows the current preset anyway";
    EXPECT_EQ(count(0), 158) << "counts ignore the search";

    type("nothing matches this");
    EXPECT_TRUE(browser().results.empty());
    // With no rows, Space is not handled. Down is still handled but changes nothing.
    EXPECT_FALSE(press(juce::KeyPress::spaceKey));
    EXPECT_TRUE(press(juce::KeyPress::downKey));
    EXPECT_EQ(current(), "factory/Hive Classic") << "nothing to apply in an empty list";
}

TEST_F(BrowserTest, ArrowKeysStepAndApplyAndReturnOrEscapeClose)
{
    // Entry 3 + 7 is Bass: 13 rows. The current preset is a Pad, so nothing is selected.
    browser().sidebar.items[3 + 7]->mouseDown(mouseEvent(*browser().sidebar.items[3 + 7], { 5, 5 }, leftButton()));
    ASSERT_EQ(browser().results.size(), 13u);
    EXPECT_EQ(browser().list.getSelectedRow(), -1);

    struct Step
    {
        int key;
        juce::ModifierKeys mods;
        bool handled;
        const char* current;
    };
    // Up with no selection applies the first row, and Up on the first row stays there. Down with
    // Shift or Ctrl is not handled and applies nothing.
    const Step steps[] {
        { juce::KeyPress::upKey, {}, true, "factory/Sub Tessel" }, // no selection: the first row
        { juce::KeyPress::upKey, {}, true, "factory/Sub Tessel" }, // the first row again
        { juce::KeyPress::downKey, {}, true, "factory/Acid Hive" },
        { juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, false, "factory/Acid Hive" },
        { juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, false, "factory/Acid Hive" },
    };
    for (const auto& s : steps)
    {
        EXPECT_EQ(press(s.key, s.mods), s.handled);
        EXPECT_EQ(current(), s.current);
    }

    // 99 is past the 13 Bass rows, so the last row, the user preset, is selected and applied.
    browser().selectRow(99);
    EXPECT_EQ(current(), "user/bass one") << "rows beyond the end apply the last";
    // The preset is marked as edited so that Down on the last row, which reapplies it, can be seen
    // to clear the flag.
    processor().presetDirty = true;
    EXPECT_TRUE(press(juce::KeyPress::downKey));
    EXPECT_EQ(current(), "user/bass one");
    EXPECT_FALSE(processor().presetDirty.load()) << "applying again clears the edited state";
    EXPECT_EQ(browser().card.getPreset()->name, "bass one");

    // Shift+Return is not handled. Plain Return and Escape each call `onClose`, which counts
    // `closes` in `BrowserInstance`: 0, then 2.
    EXPECT_FALSE(press(juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(instance->closes, 0);
    EXPECT_TRUE(press(juce::KeyPress::returnKey));
    EXPECT_TRUE(press(juce::KeyPress::escapeKey));
    EXPECT_EQ(instance->closes, 2);
    // Without `onClose`, Escape is still reported as handled.
    browser().onClose = nullptr;
    EXPECT_TRUE(press(juce::KeyPress::escapeKey)) << "handled even without an owner";
}

TEST_F(BrowserTest, ChoosingARowAppliesItsPreset)
{
    // Cutoff is moved first, so the check below shows that applying Reese set it. The check
    // compares the real value with the preset's stored cutoff, within a relative 1e-4.
    processor().parameters.getParameter("cutoff")->setValueNotifyingHost(0.9f);
    const int reese = 87; // the Bass block starts at 84: Sub Tessel, Acid Hive, Wobble Bee, Reese
    browser().list.onSelect(reese);
    EXPECT_EQ(current(), "factory/Reese");
    EXPECT_EQ(browser().list.getSelectedRow(), reese);
    EXPECT_EQ(browser().card.getPreset()->name, "Reese");
    // The instance's preset-state callback ran at least once, and it refreshes the shown browser.
    EXPECT_GE(instance->stateCallbacks, 1);
    const auto& reeseCutoff = processor().presetLibrary.findByKey("factory/Reese")->params.at("cutoff");
    EXPECT_NEAR(processor().parameters.getParameter("cutoff")->convertFrom0to1(
                    processor().parameters.getParameter("cutoff")->getValue()),
                reeseCutoff, reeseCutoff * 1e-4f);
}

TEST_F(BrowserTest, StarsUpdateTheFavouritesCountAndList)
{
    // Starring row 87 (Reese) through the list raises the favourites count and leaves the
    // selection at row 12.
    browser().list.onToggleFavourite(87);
    EXPECT_EQ(count(1), 1);
    EXPECT_TRUE(processor().presetLibrary.isFavourite("factory/Reese"));
    EXPECT_EQ(browser().list.getSelectedRow(), 12) << "a star does not choose the row";

    // The card shows the current preset, Hive Classic, so its star adds a second favourite.
    browser().card.favouriteButton.mouseDown(
        mouseEvent(browser().card.favouriteButton, { 5, 5 }, leftButton())); // the card shows Hive Classic
    EXPECT_EQ(count(1), 2);

    browser().sidebar.items[1]->mouseDown(mouseEvent(*browser().sidebar.items[1], { 5, 5 }, leftButton()));
    // Rows follow listing order, Pad before Bass, not the order the stars were set in.
    EXPECT_EQ(rowKeys(), (std::vector<std::string> { "factory/Hive Classic", "factory/Reese" }));
    // Row 1 under FAVOURITES is Reese. Unstarring it drops it from the shown list at once.
    browser().list.onToggleFavourite(1);
    EXPECT_EQ(rowKeys(), (std::vector<std::string> { "factory/Hive Classic" }));
    EXPECT_EQ(count(1), 1);

    // The card's star works through the current preset when the list hides it.
    browser().sidebar.items[3 + 7]->mouseDown(mouseEvent(*browser().sidebar.items[3 + 7], { 5, 5 }, leftButton()));
    // Under the Bass filter the card still shows Hive Classic, so this star removes it and the
    // count falls to 0.
    browser().card.favouriteButton.mouseDown(mouseEvent(browser().card.favouriteButton, { 5, 5 }, leftButton()));
    EXPECT_FALSE(processor().presetLibrary.isFavourite("factory/Hive Classic"));
    EXPECT_EQ(count(1), 0);

    // The favourites file in the data folder now holds an empty array.
    const auto parsed = juce::JSON::parse(TemporaryHome::dataFolder().getChildFile("favourites.json"));
    ASSERT_NE(parsed.getProperty("favourites", {}).getArray(), nullptr);
    EXPECT_EQ(parsed.getProperty("favourites", {}).getArray()->size(), 0);
}

TEST_F(BrowserTest, HidingCancelsAConfirmationAndFilterAndSearchSurviveReopening)
{
    // Row 156 is the user preset, so the card offers delete and the press enters `confirmDelete`.
    browser().selectRow(156);
    browser().card.deleteButton.mouseDown(mouseEvent(browser().card.deleteButton, { 5, 5 }, leftButton()));
    EXPECT_EQ(browser().card.getMode(), PresetCard::confirmDelete);
    browser().sidebar.items[2]->mouseDown(mouseEvent(*browser().sidebar.items[2], { 5, 5 }, leftButton()));
    EXPECT_EQ(browser().card.getMode(), PresetCard::view) << "another filter ends the confirmation";

    browser().card.deleteButton.mouseDown(mouseEvent(browser().card.deleteButton, { 5, 5 }, leftButton()));
    type("one");
    // Hiding returns the card to view, and the file is still there: hiding never deletes.
    instance->close();
    EXPECT_EQ(browser().card.getMode(), PresetCard::view);
    EXPECT_TRUE(TemporaryHome::presetsFolder().getChildFile("b.tesselpreset").existsAsFile());

    instance->open();
    // USER's filter is {2, pad}. It and the query "one" are kept across hiding, so reopening lists
    // only user/bass one.
    EXPECT_EQ(browser().getFilter(), (PresetFilter { 2, Category::pad }));
    EXPECT_EQ(browser().getQuery(), "one");
    EXPECT_EQ(rowKeys(), (std::vector<std::string> { "user/bass one" }));
}
