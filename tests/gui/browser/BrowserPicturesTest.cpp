#include "gui/browser/Browser.h"
#include "gui/look/ThemePainting.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

// Writes the browser in the states a reviewer should look at under <build>/editor-pictures: on the
// editor's background, where the editor places it, at scale 1 (and the first also at 1.5).
namespace
{
void writeUserPreset(const juce::String& name, const char* category, const char* tags, const char* description)
{
    TemporaryHome::presetsFolder().createDirectory();
    TemporaryHome::presetsFolder()
        .getChildFile(name + ".tesselpreset")
        .replaceWithText("{\"name\": \"" + name + "\", \"category\": \"" + category + "\", \"tags\": " + tags
                         + ", \"description\": \"" + description
                         + "\", \"params\": {\"cutoff\": 900, \"res\": 0.55, \"f_type\": 1, \"aenv_a\": 120, "
                           "\"aenv_r\": 1400, \"aenv_s\": 0.6}}");
}

struct BrowserPictures : ::testing::Test
{
    TemporaryHome home;
    std::optional<BrowserInstance> instance;

    void SetUp() override
    {
        writeUserPreset("Night Drive Bass", "Bass", R"(["dark", "moving", "analog"])",
                        "My own bass for the night set: round low end with a slow filter swell.");
        writeUserPreset("Glass Steps", "Glass", R"(["bright"])", "");
        writeUserPreset("Warm Keys 2", "Keys", "[]", "Rhodes-ish, a little warmer than the factory one.");
        instance.emplace();
        for (const char* key : { "factory/Hive Classic", "factory/Reese", "user/Night Drive Bass", "factory/Celesta" })
            instance->processor->presetLibrary.setFavourite(key, true);
        instance->open();
    }

    Browser& browser() { return instance->browser; }

    void choose(const std::string& key)
    {
        for (size_t i = 0; i < browser().results.size(); ++i)
            if (presetKey(*browser().results[i]) == key)
                return browser().selectRow(static_cast<int>(i));
        FAIL() << key;
    }

    void save(const juce::String& name, float scale = 1.0f)
    {
        const int w = juce::roundToInt(900.0f * scale);
        const int h = juce::roundToInt(560.0f * scale);
        juce::Image canvas(juce::Image::RGB, w, h, true);
        juce::Graphics g(canvas);
        g.setGradientFill(juce::ColourGradient(toColour(palette.bgTop), 0.0f, 0.0f, toColour(palette.bgBottom),
                                               static_cast<float>(w), static_cast<float>(h), false));
        g.fillAll();
        g.addTransform(juce::AffineTransform::scale(scale).translated(16.0f * scale, 64.0f * scale));
        browser().paintEntireComponent(g, true);
        savePicture(canvas, name, "editor-pictures");
    }
};
} // namespace

TEST_F(BrowserPictures, EveryStateAReviewerShouldSee)
{
    save("browser-all-presets");
    save("browser-all-presets-scale-1.5", 1.5f);

    browser().search.setText("warm", true);
    corvane::testing::pumpMessages();
    save("browser-search-warm");
    browser().search.setText("", true);
    corvane::testing::pumpMessages();

    browser().sidebar.items[1]->mouseDown(mouseEvent(*browser().sidebar.items[1], { 5, 5 }, leftButton()));
    save("browser-favourites");

    browser().sidebar.items[2]->mouseDown(mouseEvent(*browser().sidebar.items[2], { 5, 5 }, leftButton()));
    choose("user/Night Drive Bass");
    save("browser-user-preset");

    browser().card.setMode(PresetCard::saveAs);
    save("browser-save-as");

    browser().card.setMode(PresetCard::rename);
    save("browser-rename");

    browser().card.setMode(PresetCard::confirmDelete);
    save("browser-delete");
    SUCCEED();
}
