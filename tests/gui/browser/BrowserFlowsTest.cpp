#include "gui/browser/Browser.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/browser/BrowserTestSupport.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using presets::Category;
using presets::PresetFilter;
using Names = std::vector<std::string>;

juce::File presetFile(const juce::String& name)
{
    return TemporaryHome::presetsFolder().getChildFile(name);
}

// A user preset as these flows find it: a Pad unless told otherwise, with a cutoff of its own.
void writeUserPreset(const juce::String& fileName, const juce::String& name, const char* category = "Pad")
{
    writeUserPresetFile(fileName, name, category, "\"params\": {\"cutoff\": 640}");
}

Names presetFileNames()
{
    Names names;
    for (const auto& f : TemporaryHome::presetsFolder().findChildFiles(juce::File::findFiles, false))
        names.push_back(f.getFileName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

// favourites.json as the next reader finds it: a "favourites" array of strings, or nothing.
std::optional<std::set<std::string>> favouritesOnDisk()
{
    const auto parsed = juce::JSON::parse(TemporaryHome::dataFolder().getChildFile("favourites.json"));
    const auto* keys = parsed.getProperty("favourites", {}).getArray();
    if (keys == nullptr)
        return std::nullopt;
    std::set<std::string> result;
    for (const auto& key : *keys)
    {
        if (!key.isString())
            return std::nullopt;
        result.insert(key.toString().toStdString());
    }
    return result;
}

struct BrowserFlowsTest : OpenBrowser
{
    BrowserFlowsTest()
    {
        writeUserPreset("bass one.tesselpreset", "bass one", "Bass");
        writeUserPreset("Zed.tesselpreset", "Zed");
    }

    static void clickOn(juce::Component& c) { c.mouseDown(mouseEvent(c, { 5.0f, 5.0f }, leftButton())); }

    void chooseFilter(size_t entry) { clickOn(*browser().sidebar.items[entry]); }

    void chooseRow(const std::string& key)
    {
        for (size_t i = 0; i < browser().results.size(); ++i)
            if (presetKey(*browser().results[i]) == key)
                return browser().list.onSelect(static_cast<int>(i));
        FAIL() << "not listed: " << key;
    }

    // A form filled in and confirmed as a user would: open it, type, press the confirm button.
    void fillIn(juce::Component& opener, const juce::String& text, int categoryPill = -1)
    {
        clickOn(opener);
        browser().card.nameEditor.setText(text, false);
        if (categoryPill >= 0)
            clickOn(*browser().card.categoryPills[static_cast<size_t>(categoryPill)]);
        clickOn(browser().card.confirmButton);
    }
    void saveAs(const juce::String& text, int categoryPill = -1)
    {
        fillIn(browser().card.saveAsButton, text, categoryPill);
    }
    void rename(const juce::String& text) { fillIn(browser().card.renameButton, text); }
    void confirmDelete()
    {
        clickOn(browser().card.deleteButton);
        clickOn(browser().card.confirmButton);
    }

    int selectedRow() { return browser().list.getSelectedRow(); }
    std::string selectedKey()
    {
        const int row = selectedRow();
        return row < 0 ? "" : presetKey(*browser().results[static_cast<size_t>(row)]);
    }
};
} // namespace

TEST_F(BrowserFlowsTest, SaveAsStoresTheChangedParametersAndShowsTheNewPresetUnderUser)
{
    processor().parameters.getParameter("cutoff")->setValueNotifyingHost(
        processor().parameters.getParameter("cutoff")->convertTo0to1(500.0f));
    corvane::testing::pumpMessages();
    ASSERT_TRUE(processor().presetDirty.load());
    chooseFilter(3 + 7); // Bass: the new Pad preset will not be in it
    const int callbacksBefore = instance->stateCallbacks;

    saveAs("  My: Pad  ", 1);
    EXPECT_EQ(presetFileNames(), (Names { "My- Pad.tesselpreset", "Zed.tesselpreset", "bass one.tesselpreset" }));
    EXPECT_EQ(current(), "user/My- Pad");
    EXPECT_FALSE(processor().presetDirty.load());
    EXPECT_GT(instance->stateCallbacks, callbacksBefore);
    EXPECT_EQ(browser().getFilter(), (PresetFilter { 2, Category::pad }));
    EXPECT_EQ(selectedKey(), "user/My- Pad");
    EXPECT_EQ(browser().card.getMode(), PresetCard::view);

    const auto* saved = processor().presetLibrary.findByKey("user/My- Pad");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->params, (std::map<std::string, float> { { "cutoff", 500.0f } })) << "only what differs";
    EXPECT_EQ(saved->category, Category::pad);
    EXPECT_NEAR(processor().parameters.getParameter("cutoff")->convertFrom0to1(
                    processor().parameters.getParameter("cutoff")->getValue()),
                500.0f, 0.01f)
        << "saving applies nothing";
}

TEST_F(BrowserFlowsTest, SaveAsReplacesAUserPresetOfTheSameNameAndASearchMayHideIt)
{
    browser().search.setText("zzz", true);
    corvane::testing::pumpMessages();
    saveAs("Zed");
    EXPECT_EQ(presetFileNames(), (Names { "Zed.tesselpreset", "bass one.tesselpreset" }));
    EXPECT_EQ(current(), "user/Zed");
    EXPECT_EQ(browser().getFilter(), (PresetFilter { 2, Category::pad }));
    EXPECT_EQ(browser().getQuery(), "zzz") << "the search stays";
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_TRUE(presetFile("Zed.tesselpreset").loadFileAsString().contains("\"Hive Classic\"") == false);
}

TEST_F(BrowserFlowsTest, AFailedSaveChangesNothing)
{
    // A file where the Presets folder should be: it cannot be created or written into.
    TemporaryHome::presetsFolder().deleteRecursively();
    TemporaryHome::presetsFolder().replaceWithText("in the way");
    instance->close();
    instance->open();
    processor().presetDirty = true;
    const auto rowBefore = selectedRow();
    const int callbacksBefore = instance->stateCallbacks;
    saveAs("Nowhere");
    EXPECT_EQ(current(), "factory/Hive Classic");
    EXPECT_TRUE(processor().presetDirty.load());
    EXPECT_EQ(instance->stateCallbacks, callbacksBefore);
    EXPECT_EQ(selectedRow(), rowBefore);
    EXPECT_EQ(browser().getFilter(), PresetFilter {});
}

#if !JUCE_WINDOWS
// What a user does that rewrites a file already on disk, from the current preset "bass one"
// (edited, a favourite) with Zed beside it.
struct FileWritingFlow
{
    const char* name;
    void (*act)(BrowserFlowsTest&);
};

void PrintTo(const FileWritingFlow& flow, std::ostream* out)
{
    *out << flow.name;
}

struct BrowserFlowsOnAFullDisk : BrowserFlowsTest, ::testing::WithParamInterface<FileWritingFlow>
{
};

// On a full disk each flow fails as a whole: every file keeps its bytes (no preset is cut short or
// lost, favourites.json keeps its stars) and the browser goes on as before the flow: the current
// key, the dirty flag, the list and its selection stay as they were.
TEST_P(BrowserFlowsOnAFullDisk, LeavesEveryFileAndTheBrowserAsTheyWere)
{
    chooseRow("user/bass one");
    browser().list.onToggleFavourite(selectedRow());
    auto* cutoff = processor().parameters.getParameter("cutoff");
    cutoff->setValueNotifyingHost(cutoff->convertTo0to1(500.0f));
    corvane::testing::pumpMessages();
    ASSERT_TRUE(processor().presetDirty.load());

    const auto files = home.snapshot();
    const auto favourites =
        TemporaryHome::dataFolder().getChildFile("favourites.json").getRelativePathFrom(home.folder());
    ASSERT_EQ(files.count(favourites.toStdString()), 1u);
    const auto keys = [this] {
        Names all;
        for (const auto* preset : browser().results)
            all.push_back(presetKey(*preset));
        return all;
    };
    const auto listed = keys();
    const int row = selectedRow();
    const int callbacks = instance->stateCallbacks;
    {
        corvane::testing::FullDisk full;
        ASSERT_TRUE(full.active());
        GetParam().act(*this);
    }
    EXPECT_EQ(home.snapshot(), files);
    EXPECT_EQ(current(), "user/bass one");
    EXPECT_TRUE(processor().presetDirty.load());
    EXPECT_EQ(instance->stateCallbacks, callbacks);
    EXPECT_EQ(keys(), listed);
    EXPECT_EQ(selectedRow(), row);
    EXPECT_EQ(browser().getFilter(), PresetFilter {});
}

INSTANTIATE_TEST_SUITE_P(
    Flows, BrowserFlowsOnAFullDisk,
    ::testing::Values(FileWritingFlow { "StarOff",
                                        [](BrowserFlowsTest& t) { t.clickOn(t.browser().card.favouriteButton); } },
                      FileWritingFlow { "SaveAsOverAnotherPreset", [](BrowserFlowsTest& t) { t.saveAs("Zed"); } },
                      FileWritingFlow { "SaveAsOverItself", [](BrowserFlowsTest& t) { t.saveAs("bass one"); } },
                      FileWritingFlow { "Rename", [](BrowserFlowsTest& t) { t.rename("Deep Bass"); } }),
    [](const auto& info) { return std::string(info.param.name); });
#endif

TEST_F(BrowserFlowsTest, RenamingTheCurrentPresetMovesItsFileFavouriteAndKey)
{
    chooseRow("user/bass one");
    browser().card.favouriteButton.mouseDown(mouseEvent(browser().card.favouriteButton, { 5, 5 }, leftButton()));
    processor().presetDirty = true;
    const int callbacksBefore = instance->stateCallbacks;

    rename("Deep/Bass");
    EXPECT_EQ(presetFileNames(), (Names { "Deep-Bass.tesselpreset", "Zed.tesselpreset" }));
    EXPECT_EQ(current(), "user/Deep-Bass");
    EXPECT_GT(instance->stateCallbacks, callbacksBefore) << "the preset bar hears of the new name";
    EXPECT_TRUE(processor().presetDirty.load()) << "the edited state stays";
    EXPECT_EQ(favouritesOnDisk(), (std::set<std::string> { "user/Deep-Bass" }));
    EXPECT_EQ(selectedKey(), "user/Deep-Bass");
    EXPECT_EQ(browser().card.getPreset()->name, "Deep-Bass");
    EXPECT_EQ(processor().presetLibrary.findByKey("user/Deep-Bass")->params.at("cutoff"), 640.0f)
        << "the stored preset, not the current sound";

    // The same name rewrites the file and changes nothing else.
    const auto favourites = presetFile("../favourites.json").loadFileAsString();
    rename("Deep-Bass");
    EXPECT_EQ(presetFileNames(), (Names { "Deep-Bass.tesselpreset", "Zed.tesselpreset" }));
    EXPECT_EQ(current(), "user/Deep-Bass");
    EXPECT_EQ(presetFile("../favourites.json").loadFileAsString(), favourites);

    // Another preset's name is refused: nothing happens, and Zed keeps its file.
    const auto before = home.snapshot();
    const int callbacks = instance->stateCallbacks;
    rename("Zed");
    EXPECT_EQ(home.snapshot(), before);
    EXPECT_EQ(current(), "user/Deep-Bass");
    EXPECT_EQ(instance->stateCallbacks, callbacks);
    EXPECT_EQ(selectedKey(), "user/Deep-Bass");
}

TEST_F(BrowserFlowsTest, RenameActsOnTheSelectedUserRowOnly)
{
    // The current preset hidden by the USER filter: no row is selected.
    chooseFilter(2);
    chooseRow("user/Zed");
    processor().currentPresetKey.store("factory/Reese");
    browser().refresh(false);
    ASSERT_EQ(selectedRow(), -1);

    // No user row selected: neither rename nor delete does anything (the card shows Reese).
    const auto before = home.snapshot();
    browser().card.setMode(PresetCard::rename);
    browser().card.nameEditor.setText("Taken", false);
    browser().card.confirm();
    browser().card.setMode(PresetCard::confirmDelete);
    browser().card.confirm();
    EXPECT_EQ(home.snapshot(), before);

    // Another row than the current preset: the key stays.
    chooseRow("user/Zed");
    processor().currentPresetKey.store("factory/Reese");
    rename("Zed two");
    EXPECT_EQ(presetFileNames(), (Names { "Zed two.tesselpreset", "bass one.tesselpreset" }));
    EXPECT_EQ(current(), "factory/Reese");
}

TEST_F(BrowserFlowsTest, DeleteRemovesTheFileAndItsFavouriteAndLeavesTheCurrentKey)
{
    chooseRow("user/bass one");
    browser().list.onToggleFavourite(selectedRow());
    browser().list.onToggleFavourite(0);
    ASSERT_EQ(favouritesOnDisk(), (std::set<std::string> { "factory/Velvet Ensemble", "user/bass one" }));

    confirmDelete();
    EXPECT_EQ(presetFileNames(), (Names { "Zed.tesselpreset" }));
    EXPECT_EQ(favouritesOnDisk(), (std::set<std::string> { "factory/Velvet Ensemble" }));
    EXPECT_EQ(current(), "user/bass one") << "the bar keeps the deleted name until it refreshes";
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(browser().card.getPreset(), nullptr);
    EXPECT_EQ(browser().results.size(), 157u);
}

// A hand-edited file whose stored name differs from its file name is deleted and renamed as the
// file it is: it does not come back at the next rescan, and no other preset's file is touched.
TEST_F(BrowserFlowsTest, AHandEditedPresetIsDeletedAndRenamedAsTheFileItCameFrom)
{
    writeUserPreset("hand.tesselpreset", "a/b");
    writeUserPreset("a-b.tesselpreset", "a-b");
    instance->close();
    instance->open();

    chooseRow("user/a/b");
    confirmDelete();
    EXPECT_EQ(presetFileNames(), (Names { "Zed.tesselpreset", "a-b.tesselpreset", "bass one.tesselpreset" }));
    instance->close();
    instance->open();
    EXPECT_EQ(processor().presetLibrary.findByKey("user/a/b"), nullptr);

    writeUserPreset("other.tesselpreset", "Stored name");
    instance->close();
    instance->open();
    chooseRow("user/Stored name");
    rename("Renamed");
    EXPECT_EQ(presetFileNames(),
              (Names { "Renamed.tesselpreset", "Zed.tesselpreset", "a-b.tesselpreset", "bass one.tesselpreset" }));
    EXPECT_EQ(processor().presetLibrary.findByKey("user/Stored name"), nullptr);
}

// Names that look like paths, stored by hand or typed into the forms, never make a flow write or
// remove a file outside the Presets folder; favourites.json stays valid after every flow.
TEST_F(BrowserFlowsTest, NoFlowTouchesAFileOutsideThePresetsFolder)
{
    const char* hostile[] { "../escape", "../../escape", "..\\escape", "/tmp/escape", "sub/escape", "~/escape", "~",
                            "..",        "C:\\escape",   "/" };
    // Decoys where a name taken as a path would land.
    for (const char* decoy : { ".config/Corvane Audio/Corvane Tessel/escape.tesselpreset",
                               ".config/Corvane Audio/escape.tesselpreset", "escape.tesselpreset" })
    {
        home.folder().getChildFile(decoy).getParentDirectory().createDirectory();
        home.folder().getChildFile(decoy).replaceWithText("decoy");
    }
    const auto outsidePresets = [this] {
        auto files = home.snapshot();
        std::erase_if(files, [](const auto& f) {
            const std::string prefix = ".config/Corvane Audio/Corvane Tessel/";
            return f.first == prefix + "favourites.json"
                || (f.first.rfind(prefix + "Presets/", 0) == 0
                    && f.first.find('/', prefix.size() + 8) == std::string::npos);
        });
        return files;
    };
    const auto before = outsidePresets();

    int n = 0;
    for (const char* name : hostile)
    {
        SCOPED_TRACE(name);
        const auto fileName = "hand" + juce::String(n++) + ".tesselpreset";
        writeUserPreset(fileName, juce::String::fromUTF8(name));
        instance->close();
        instance->open();
        const std::string key = "user/" + juce::String::fromUTF8(name).trim().toStdString();

        chooseRow(key);
        browser().list.onToggleFavourite(selectedRow());
        // Numbered, so that no two names share a safe form: a rename never replaces another preset.
        rename(juce::String::fromUTF8(name) + "x" + juce::String(n));
        EXPECT_FALSE(presetFile(fileName).existsAsFile());
        EXPECT_TRUE(favouritesOnDisk().has_value());

        saveAs(juce::String::fromUTF8(name));
        EXPECT_TRUE(favouritesOnDisk().has_value());
        chooseRow(current());
        confirmDelete();
        EXPECT_TRUE(favouritesOnDisk().has_value());
        EXPECT_EQ(outsidePresets(), before);
    }
    for (const auto& f : TemporaryHome::presetsFolder().findChildFiles(juce::File::findFiles, false))
        EXPECT_TRUE(f.getFileName().endsWith(".tesselpreset")) << f.getFileName();
}

// Two instances share the folder: each sees the other's saves and deletes when its browser opens
// again, and favourites.json keeps a valid form whoever wrote it last.
TEST_F(BrowserFlowsTest, TwoInstancesSeeEachOthersPresetsWhenTheBrowserOpensAgain)
{
    BrowserInstance other;
    other.open();

    saveAs("From one");
    EXPECT_EQ(other.processor->presetLibrary.findByKey("user/From one"), nullptr) << "not before it opens again";
    other.close();
    other.open();
    EXPECT_NE(other.processor->presetLibrary.findByKey("user/From one"), nullptr);
    EXPECT_EQ(other.browser.sidebar.items[2]->count, 3);

    // The other instance deletes it; this one still lists it until it opens again.
    for (size_t i = 0; i < other.browser.results.size(); ++i)
        if (presetKey(*other.browser.results[i]) == "user/From one")
            other.browser.list.onSelect(static_cast<int>(i));
    clickOn(other.browser.card.deleteButton);
    clickOn(other.browser.card.confirmButton);
    EXPECT_FALSE(presetFile("From one.tesselpreset").existsAsFile());
    instance->close();
    instance->open();
    EXPECT_EQ(processor().presetLibrary.findByKey("user/From one"), nullptr);

    for (int i = 0; i < 12; ++i)
    {
        auto& writer = i % 2 == 0 ? *instance : other;
        writer.browser.list.onToggleFavourite(i % 5);
        const auto onDisk = favouritesOnDisk();
        ASSERT_TRUE(onDisk.has_value()) << i;
        const auto& inMemory = writer.processor->presetLibrary.favourites;
        EXPECT_EQ(*onDisk, std::set<std::string>(inMemory.begin(), inMemory.end())) << "the last writer wins";
    }
}
