/*
 * Checks EditorContent against a live ProcessorFixture. It covers the page it opens on, where each
 * child sits on the 900 by 560 canvas and in what stacking order, and how tile subtitles follow
 * parameter changes. It also covers the voice-mode and init pills, preset stepping, and the
 * browser that replaces tiles and pages. Processor state the content reads and writes is reached
 * through fixture->, such as focus, currentPresetKey, presetLibrary and presetStateCallback.
 * Updates that reach the widgets asynchronously are checked only after pumpMessages has run, and
 * checking before that is part of several tests.
 */
#include "gui/EditorContent.h"

#include "gui/look/Typefaces.h"
#include "gui/pages/PerformStrip.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;
using corvane::testing::pumpMessages;

namespace
{
// Separator the tile summaries put between their two parts, as the expected strings below are
// built.
const juce::String wide = juce::String::fromUTF8("  \xc2\xb7  ");
// Suffix the voice-mode pill shows after its mode word.
const juce::String arrow = juce::String::fromUTF8(" \xe2\x96\xb8");

// Members are destroyed in reverse order, so content, declared last, goes first, before the theme
// and processor it was built over.
struct ContentTest : ::testing::Test
{
    ProcessorFixture fixture;
    std::shared_ptr<Faces> faces = getFaces();
    ThemeSource theme;
    std::unique_ptr<EditorContent> content;

    // Each test starts with a content already made; tests that change what the content reads at
    // construction call open() again.
    void SetUp() override { open(); }

    void open()
    {
        // The old content is destroyed before the new one is made. Its destructor clears
        // presetStateCallback (see the last test), so destroying it afterwards would wipe the
        // callback the new one had just installed.
        content.reset();
        content = std::make_unique<EditorContent>(*fixture.processor, theme);
        content->setVisible(true);
    }

    // Tiles and pages are indexed 0 to 5, one slot per page.
    NavTile& tile(int page) const { return *content->pageSlot(page).tile; }
    juce::String summary(int page) const { return tile(page).getSummary(); }

    // Clicks a component where a user would, through the content's own hit testing.
    void clickAt(juce::Point<int> contentPoint)
    {
        // getComponentAt picks the topmost child under the point, so the click goes wherever the
        // stacking order sends it, e.g. to the browser when it covers the pages.
        auto* target = content->getComponentAt(contentPoint);
        // An ASSERT here only returns from clickAt; the calling test carries on.
        ASSERT_NE(target, nullptr);
        // Converts the point from content coordinates into the target's own, as a real mouse event
        // would carry it.
        const auto local = target->getLocalPoint(content.get(), contentPoint).toFloat();
        target->mouseDown(mouseEvent(*target, local, leftButton()));
        // The release carries no buttons, as a real mouse-up does.
        target->mouseUp(mouseEvent(*target, local, juce::ModifierKeys()));
    }
};
} // namespace

TEST_F(ContentTest, OpensOnTheStoredPageClampedAndWritesTheClampedPageBack)
{
    // Page indices run 0 to 5: a stored 9 clamps to 5 and a stored -3 clamps to 0, while values in
    // range open as they are.
    const struct
    {
        int stored, shown;
    } cases[] { { 4, 4 }, { 9, 5 }, { -3, 0 }, { 0, 0 }, { 2, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        fixture->focus = c.stored;
        open();
        EXPECT_EQ(content->getCurrentPage(), c.shown);
        // The clamped value is written back into the processor's focus, not just shown.
        EXPECT_EQ(fixture->focus.load(), c.shown);
        // Exactly one page and its tile are marked, while all six tiles stay visible.
        for (int page = 0; page < 6; ++page)
        {
            EXPECT_EQ(tile(page).isSelected(), page == c.shown) << page;
            EXPECT_EQ(content->pageSlot(page).page.isVisible(), page == c.shown) << page;
            EXPECT_TRUE(tile(page).isVisible());
        }
    }
}

TEST_F(ContentTest, AClickOnATileShowsItsPageAndRemembersIt)
{
    // Tile 4 spans x 16 to 136 and y 317 to 373, so (76, 345) is its centre.
    clickAt({ 76, 317 + 28 }); // the middle of the LFO tile
    EXPECT_EQ(content->getCurrentPage(), 4);
    EXPECT_EQ(fixture->focus.load(), 4);
    EXPECT_TRUE(content->pageSlot(4).page.isVisible());
    EXPECT_FALSE(content->pageSlot(2).page.isVisible());
    EXPECT_TRUE(tile(4).isSelected());

    // A right-button press on another tile must not change the page.
    tile(0).mouseDown(mouseEvent(tile(0), { 20.0f, 20.0f }, rightButton()));
    EXPECT_EQ(content->getCurrentPage(), 4) << "other buttons do nothing";
}

TEST_F(ContentTest, EveryPartSitsWhereTheCanvasPutsIt)
{
    const auto& presets = content->getPresetsPill();
    // Pill widths depend on their text, so the expected bounds take them from each pill's
    // preferred width.
    const auto presetsWidth = juce::roundToInt(presets.getPreferredWidth());
    const auto initWidth = juce::roundToInt(content->getInitPill().getPreferredWidth());
    const auto modeWidth = juce::roundToInt(content->getVoiceModePill().getPreferredWidth());
    const struct
    {
        const juce::Component* part;
        juce::Rectangle<int> bounds;
    } cases[] {
        { content.get(), { 0, 0, 900, 560 } },
        { &tile(0), { 16, 64, 120, 56 } },
        { &tile(1), { 16, 127, 120, 56 } },
        { &tile(2), { 16, 190, 120, 56 } },
        { &tile(3), { 16, 254, 120, 56 } },
        { &tile(4), { 16, 317, 120, 56 } },
        { &tile(5), { 16, 380, 120, 56 } },
        { &content->pageSlot(0).page, { 148, 64, 736, 372 } },
        { &content->pageSlot(5).page, { 148, 64, 736, 372 } },
        { &content->getPerformStrip(), { 16, 448, 868, 96 } },
        { &content->getPresetBar(), { 232, 16, 330, 28 } },
        { &presets, { 574, 18, presetsWidth, 24 } },
        { &content->getInitPill(), { 574 + presetsWidth + 6, 18, initWidth, 24 } },
        { &content->getVoiceModePill(), { 884 - modeWidth, 18, modeWidth, 24 } },
        { &content->getBrowser(), { 16, 64, 868, 372 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.part->getBounds(), c.bounds) << c.part->getTitle() << " " << c.part->getName();
    // Guards against a pill that measures zero or nearly so and would then match its expected
    // bounds trivially.
    EXPECT_GT(presetsWidth, 40);
    EXPECT_GT(initWidth, 20);
}

TEST_F(ContentTest, ChildrenStackFromTheTilesAndPagesUpToTheHeaderRow)
{
    // Expected order is each tile followed by its page, then the header and strip parts, with the
    // browser last, so the browser is topmost where it overlaps the pages.
    std::vector<const juce::Component*> expected;
    for (int page = 0; page < 6; ++page)
    {
        expected.push_back(&tile(page));
        expected.push_back(&content->pageSlot(page).page);
    }
    for (const juce::Component* c : std::initializer_list<const juce::Component*> {
             &content->getPerformStrip(), &content->getVoiceModePill(), &content->getPresetBar(),
             &content->getPresetsPill(), &content->getInitPill(), &content->getBrowser() })
        expected.push_back(c);
    ASSERT_EQ(content->getNumChildComponents(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(content->getChildComponent(static_cast<int>(i)), expected[i]) << i;
    // Seeded with the opposite values so the check only passes if getInterceptsMouseClicks writes
    // both.
    bool self = true, children = false;
    content->pageSlot(0).page.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self) << "pages take no clicks themselves";
    EXPECT_TRUE(children);
}

TEST_F(ContentTest, TileSubtitlesFollowTheParametersOnceTheMessageLoopRuns)
{
    // Summaries are checked before any parameter changes, from the fixture's defaults.
    EXPECT_EQ(summary(3), "AMP" + wide + "FILTER");
    EXPECT_EQ(summary(5), juce::String::fromUTF8("CHO \xc2\xb7 DLY \xc2\xb7 VERB"));

    const struct
    {
        const char* id;
        float value;
        int page;
        juce::String expected;
    } cases[] {
        { "o1_wave", 0.0f, 0, "SAW" + wide + "5 VOICES" },    { "o1_uni", 1.0f, 0, "SAW" + wide + "1 VOICE" },
        { "o1_uni", 8.0f, 0, "SAW" + wide + "8 VOICES" },     { "o2_wave", 3.0f, 1, "SINE" + wide + "1 VOICE" },
        { "o2_uni", 3.0f, 1, "SINE" + wide + "3 VOICES" },    { "f_type", 1.0f, 2, "LP 12" + wide + "1.8 kHz" },
        { "cutoff", 440.0f, 2, "LP 12" + wide + "440.0 Hz" }, { "cutoff", 1200.0f, 2, "LP 12" + wide + "1.2 kHz" },
        { "lfo_wave", 3.0f, 4, "SQUARE" + wide + "5.00 Hz" }, { "lfo_rate", 0.02f, 4, "SQUARE" + wide + "0.02 Hz" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const auto before = summary(c.page);
        fixture.setPlain(c.id, c.value);
        // setPlain alone must not touch the tile; the new text appears only once the message loop
        // has run.
        EXPECT_EQ(summary(c.page), before) << "changed before the update ran";
        pumpMessages();
        EXPECT_EQ(summary(c.page), c.expected);
    }
}

TEST_F(ContentTest, AnyNumberOfChangesFromAnotherThreadRefreshesTheTileOnce)
{
    // Clears anything left pending from construction before counting.
    pumpMessages();
    auto& repaints = countRepaints(tile(2));
    repaints.count = 0;
    // 3000 changes from another thread, the last setting cutoff to 200 + 2999 = 3199, shown as
    // "3.2 kHz".
    std::thread automation([this] {
        for (int i = 0; i < 3000; ++i)
            fixture.setPlain("cutoff", 200.0f + static_cast<float>(i));
    });
    automation.join();
    // Nothing may repaint until the message loop runs, since the update is posted, not made on the
    // changing thread.
    EXPECT_EQ(repaints.count, 0);
    pumpMessages();
    EXPECT_EQ(summary(2), "LP 24" + wide + "3.2 kHz");
    // All 3000 changes collapse into a single repaint of the filter tile.
    EXPECT_EQ(repaints.count, 1);
}

TEST_F(ContentTest, TheVoiceModePillFlipsTheModeInOneGestureAndKeepsItsRightEdge)
{
    GestureLog log(*fixture.processor);
    const auto& pill = content->getVoiceModePill();
    EXPECT_EQ(pill.getText(), "POLY" + arrow);
    const int polyWidth = pill.getWidth();

    clickAt(pill.getBounds().getCentre());
    // One click must give exactly begin, set, end ("bse"), so a host records one undoable change.
    EXPECT_EQ(log.kinds(), "bse");
    EXPECT_EQ(fixture.parameter("mode").getValue(), 1.0f) << "mono legato";
    // The pill's text changes in the click itself, without waiting for the parameter update to
    // come back.
    EXPECT_EQ(pill.getText(), "MONO" + arrow) << "at once, before any update";
    // The pill resizes to its new text but keeps its right edge at 884, so its width changes while
    // its right side stays put.
    EXPECT_EQ(pill.getRight(), 884);
    EXPECT_NE(pill.getWidth(), polyWidth);

    log.clear();
    clickAt(pill.getBounds().getCentre());
    EXPECT_EQ(log.kinds(), "bse");
    EXPECT_EQ(pill.getText(), "POLY" + arrow);
    EXPECT_EQ(pill.getBounds().getRight(), 884);
}

TEST_F(ContentTest, InitAppliesHiveClassicAndDoesNothingWhenItIsMissing)
{
    // A changed cutoff and a different preset key make sure init really rewrites both.
    fixture.setPlain("cutoff", 300.0f);
    fixture->currentPresetKey.store("factory/Glass Bells");
    GestureLog log(*fixture.processor);
    clickAt(content->getInitPill().getBounds().getCentre());
    EXPECT_EQ(fixture->currentPresetKey.load(), "factory/Hive Classic");
    const int parameters = fixture->getParameters().size();
    // Init writes every parameter, each wrapped in its own begin and end gesture.
    EXPECT_EQ(log.count('b'), parameters) << "one gesture per parameter";
    EXPECT_EQ(log.count('e'), parameters);
    // Applying init leaves the preset marked as not dirty.
    EXPECT_FALSE(fixture->presetDirty.load());
    EXPECT_EQ(content->getPresetBar().shownName(), "Hive Classic");

    // With no factory presets, init finds nothing to load and must leave the current key as it
    // was.
    fixture->presetLibrary.factoryPresets.clear();
    fixture->currentPresetKey.store("user/Mine");
    content->loadInitPreset();
    EXPECT_EQ(fixture->currentPresetKey.load(), "user/Mine");
}

TEST_F(ContentTest, StepsWalkTheFactoryPresetsInBankOrderThenTheUserPresets)
{
    Preset mine;
    mine.name = "Zz Mine";
    mine.isUser = true;
    ASSERT_TRUE(fixture->presetLibrary.saveUserPreset(mine));
    // The preset is saved before open() because the list the steps walk is gathered when the
    // content is made.
    open(); // the browser's list, which the steps walk, is gathered when the content is made
    const auto& factory = fixture->presetLibrary.factoryPresets;
    auto& bar = const_cast<PresetBar&>(content->getPresetBar());

    fixture->applyPreset(factory[0]);
    // x 320 lands on the bar's step-forward area and x 285, below, on step-back, going by the keys
    // each click produces.
    bar.mouseDown(mouseEvent(bar, { 320.0f, 14.0f }, leftButton()));
    EXPECT_EQ(fixture->currentPresetKey.load(), "factory/" + factory[1].name);
    EXPECT_EQ(bar.shownName(), juce::String(factory[1].name)) << "the bar follows at once";

    fixture->applyPreset(factory.back());
    // Stepping past the last factory preset moves on to the user presets, here the one just saved.
    content->stepPreset(+1);
    EXPECT_EQ(fixture->currentPresetKey.load(), "user/Zz Mine");
    content->stepPreset(+1);
    EXPECT_EQ(fixture->currentPresetKey.load(), "factory/" + factory[0].name) << "wraps to the first";
    bar.mouseDown(mouseEvent(bar, { 285.0f, 14.0f }, leftButton()));
    EXPECT_EQ(fixture->currentPresetKey.load(), "user/Zz Mine") << "and back";

    fixture->currentPresetKey.store("user/Gone");
    // A key the list doesn't hold has no position, so stepping back lands on the last entry.
    content->stepPreset(-1);
    EXPECT_EQ(fixture->currentPresetKey.load(), "user/Zz Mine") << "an unknown key: previous gives the last";
}

TEST_F(ContentTest, NothingToStepThroughDoesNothing)
{
    // With no factory presets there is nothing to step through, and both directions leave the
    // stored key untouched.
    fixture->presetLibrary.factoryPresets.clear();
    // The factory list never changes under a live editor: one opened now holds nothing from before.
    open();
    fixture->currentPresetKey.store("factory/Hive Classic");
    content->stepPreset(+1);
    content->stepPreset(-1);
    EXPECT_EQ(fixture->currentPresetKey.load(), "factory/Hive Classic");
}

TEST_F(ContentTest, TheBrowserTakesTheTilesAndPagesPlaceAndGivesBackTheSamePage)
{
    content->selectPage(3);
    bool browserShown = true;
    // Round 0 opens the browser and round 1 closes it again, flipping browserShown after each.
    for (int round = 0; round < 2; ++round, browserShown = !browserShown)
    {
        content->toggleBrowser();
        EXPECT_EQ(content->isBrowserVisible(), browserShown);
        for (int page = 0; page < 6; ++page)
        {
            EXPECT_EQ(tile(page).isVisible(), !browserShown) << page;
            // While the browser is shown, all tiles and pages hide; once it closes, only the
            // selected page returns.
            EXPECT_EQ(content->pageSlot(page).page.isVisible(), !browserShown && page == 3) << page;
        }
        EXPECT_TRUE(content->getPerformStrip().isVisible());
        EXPECT_TRUE(content->getPresetBar().isVisible());
        EXPECT_TRUE(content->getVoiceModePill().isVisible());
    }
    // Toggling the browser doesn't change the current page.
    EXPECT_EQ(content->getCurrentPage(), 3);

    content->setBrowserVisible(true);
    content->selectPage(1);
    // Selecting a page under an open browser records it without showing it; closing the browser
    // shows it.
    EXPECT_FALSE(content->pageSlot(1).page.isVisible()) << "no page shows over the browser";
    content->setBrowserVisible(false);
    EXPECT_TRUE(content->pageSlot(1).page.isVisible());
}

TEST_F(ContentTest, PresetsPillBarAndBrowserCloseOpenAndCloseTheBrowser)
{
    content->selectPage(4);
    auto& browser = content->getBrowser();
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(browser.getBounds(), juce::Rectangle<int>(16, 64, 868, 372));

    const auto presetsPillCentre = content->getPresetsPill().getBounds().getCentre();
    clickAt(presetsPillCentre);
    EXPECT_TRUE(browser.isVisible());
    const auto pill = paintComponent(const_cast<PillButton&>(content->getPresetsPill()));
    // Looks for the first accent colour within 8 per channel anywhere in the painted pill as the
    // sign that the browser is open.
    EXPECT_LE(closestDistance(pill, pill.getBounds(), toColour(palette.accents[0])), 8) << "the pill marks it open";
    clickAt(presetsPillCentre);
    EXPECT_FALSE(browser.isVisible());

    // (300, 30) lies inside the preset bar's name, which also opens the browser.
    clickAt({ 300, 30 }); // the bar's name
    EXPECT_TRUE(browser.isVisible());
    // The point sits where pages were, so the component found there must belong to the browser.
    EXPECT_EQ(content->getComponentAt(juce::Point<int> { 400, 200 })->findParentComponentOfClass<Browser>(), &browser)
        << "the browser takes clicks where the pages were";
    // Escape inside the browser closes it and brings back the page selected before.
    browser.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(content->isBrowserVisible());
    EXPECT_TRUE(content->pageSlot(4).page.isVisible()) << "the same page comes back";
}

TEST_F(ContentTest, StepsFollowTheBrowsersListWhileItHoldsPresets)
{
    auto& browser = content->getBrowser();
    content->setBrowserVisible(true);
    auto& bass = *browser.sidebar.items[3 + 7];
    // This sidebar click narrows the browser's results to the 12 presets checked next.
    bass.mouseDown(mouseEvent(bass, { 5.0f, 5.0f }, leftButton()));
    const auto& list = browser.results;
    ASSERT_EQ(list.size(), 12u);
    const auto key = [&](size_t i) { return presetKey(*list[i]); };

    struct Case
    {
        std::string from; // empty: a preset outside the list
        int step;
        std::string to;
    };
    // Inside the list, steps move by one and wrap at both ends: index 11 goes to 0 and 0 back to
    // 11. A preset outside the list steps to the first entry going forward and the last going
    // back.
    const Case cases[] {
        { key(2), +1, key(3) }, { key(11), +1, key(0) }, { key(0), -1, key(11) },
        { "", +1, key(0) },     { "", -1, key(11) },
    };
    for (const auto& c : cases)
    {
        if (c.from.empty())
            fixture->applyPreset(*fixture->presetLibrary.findByKey("factory/Hive Classic"));
        else
            fixture->applyPreset(*fixture->presetLibrary.findByKey(c.from));
        content->stepPreset(c.step);
        EXPECT_EQ(fixture->currentPresetKey.load(), c.to) << c.from << " " << c.step;
        // The open browser's selected row follows each step.
        EXPECT_EQ(presetKey(*list[static_cast<size_t>(browser.list.getSelectedRow())]), c.to)
            << "the open browser follows";
    }

    // A search that matches nothing leaves the browser's list empty: steps walk every preset.
    browser.search.setText("nothing is called this", true);
    pumpMessages();
    // With an empty result list, stepping falls back to the whole factory list, so factory preset
    // 5 steps to 6.
    ASSERT_TRUE(browser.results.empty());
    fixture->applyPreset(fixture->presetLibrary.factoryPresets[5]);
    content->stepPreset(+1);
    EXPECT_EQ(fixture->currentPresetKey.load(), presetKey(fixture->presetLibrary.factoryPresets[6]));
}

TEST_F(ContentTest, TheBrowserRefreshesWithThePresetStateOnlyWhileItIsShown)
{
    auto& browser = content->getBrowser();
    content->setBrowserVisible(true);
    fixture->applyPreset(fixture->presetLibrary.factoryPresets[40]);
    // While shown, the browser selects the row of the preset just applied.
    EXPECT_EQ(browser.list.getSelectedRow(), 40);

    content->setBrowserVisible(false);
    fixture->applyPreset(fixture->presetLibrary.factoryPresets[41]);
    EXPECT_EQ(browser.list.getSelectedRow(), 40) << "a hidden browser is left alone";
    content->setBrowserVisible(true);
    // The row the hidden browser missed is picked up when it is shown again.
    EXPECT_EQ(browser.list.getSelectedRow(), 41) << "and catches up when it opens";
}

TEST_F(ContentTest, APresetStateNotificationFromAnotherThreadRefreshesOnTheMessageThread)
{
    pumpMessages();
    fixture->currentPresetKey.store("user/Elsewhere");
    // Calls the callback from a thread other than the message thread, as a state restore could.
    std::thread restore([this] { fixture->presetStateCallback(); });
    restore.join();
    // The bar still shows the name it had at construction until the posted update runs.
    EXPECT_EQ(content->getPresetBar().shownName(), "Hive Classic") << "no component is touched off the message thread";
    pumpMessages();
    // The bar shows the key's name without its "user/" prefix.
    EXPECT_EQ(content->getPresetBar().shownName(), "Elsewhere");
}

TEST_F(ContentTest, AClosedEditorLeavesNoCallbackAndListensToNothing)
{
    // While the content exists it has installed the processor's preset-state callback.
    EXPECT_TRUE(static_cast<bool>(fixture->presetStateCallback));
    fixture.setPlain("cutoff", 500.0f); // an update is pending as the content goes
    content.reset();
    // Destroying the content clears the callback it installed.
    EXPECT_FALSE(static_cast<bool>(fixture->presetStateCallback));
    // These calls carry no expectations: the test holds as long as they and the pending update run
    // with the content gone.
    fixture.setPlain("cutoff", 600.0f);
    fixture->applyPreset(fixture->presetLibrary.factoryPresets[3]);
    pumpMessages();
}
