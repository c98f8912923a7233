/*
 * Checks that every text the editor can draw has a glyph for each of its characters in each of
 * four faces. Rows of texts come from several sources: the built widgets walked recursively, the
 * free functions that make tile, display and value texts, every parameter's name and value texts,
 * the preset and category names, and literal strings the browser draws. Each row is a named
 * function run against one shared Editor. The test then asks charactersWithoutGlyph about each
 * text in faces 0 to 3 and expects an empty result.
 */
#include "gui/CorvaneTesselEditor.h"
#include "gui/TileSummaries.h"
#include "gui/browser/BrowserSidebar.h"
#include "gui/browser/PresetList.h"
#include "gui/displays/EnvDisplay.h"
#include "gui/displays/FilterDisplay.h"
#include "gui/displays/FxDisplay.h"
#include "gui/displays/LfoDisplay.h"
#include "gui/displays/OscDisplay.h"
#include "gui/look/Typefaces.h"
#include "gui/widgets/Knob.h"
#include "gui/widgets/NavTile.h"
#include "gui/widgets/PillButton.h"
#include "gui/widgets/SectionFrame.h"
#include "gui/widgets/Segmented.h"
#include "gui/widgets/ToggleChip.h"
#include "presets/Utf8Text.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

// Every text the editor draws must have a glyph in every face for each of its characters: a
// character without one is drawn as a box. Each row gathers the texts of one part of the editor;
// a new part adds its row.
namespace
{
// fixture is declared before window, so the processor exists when the editor is constructed over
// it.
struct Editor
{
    ProcessorFixture fixture;
    CorvaneTesselEditor window { *fixture.processor };
};

using Texts = std::vector<juce::String>;

// What the built widgets show, read from the widgets themselves.
void collectWidgetTexts(const juce::Component& c, Texts& texts)
{
    // The casts are tested one after another without else, so a component matching more than one
    // type adds the texts of each.
    if (auto* tile = dynamic_cast<const NavTile*>(&c))
        texts.insert(texts.end(), { tile->getTitle(), tile->getSummary() });
    if (auto* pill = dynamic_cast<const PillButton*>(&c))
        texts.push_back(pill->getText());
    if (auto* frame = dynamic_cast<const SectionFrame*>(&c))
        texts.push_back(frame->title);
    if (auto* knob = dynamic_cast<const Knob*>(&c))
        texts.insert(texts.end(), { knob->getLabel(), knob->getParameter().getCurrentValueAsText() });
    if (auto* selector = dynamic_cast<const Segmented*>(&c))
        texts.insert(texts.end(), selector->getLabels().begin(), selector->getLabels().end());
    if (auto* chip = dynamic_cast<const ToggleChip*>(&c))
        texts.push_back(chip->getLabel());
    if (auto* entry = dynamic_cast<const SidebarItem*>(&c))
        texts.insert(texts.end(), { entry->label, juce::String(entry->count) });
    // The bar adds its shown name and category, plus two single characters given by code point.
    if (auto* bar = dynamic_cast<const PresetBar*>(&c))
        texts.insert(texts.end(), { bar->shownName(), bar->shownCategory(), juce::String::charToString(0x2039),
                                    juce::String::charToString(0x203a) });
    // getChildren lists hidden children too, so the pages that aren't shown are walked as well.
    for (const auto* child : c.getChildren())
        collectWidgetTexts(*child, texts);
}

// Each row names a part of the editor and builds its texts from the shared Editor; the part name
// labels any failure.
const struct
{
    const char* part;
    std::function<Texts(Editor&)> texts;
} editorTexts[] {
    { "title",
      [](Editor&) {
          // The version comes from the build's JucePlugin_VersionString macro.
          return Texts { "corvane ", "tessel", juce::String("v") + JucePlugin_VersionString };
      } },
    { "widgets on every page",
      [](Editor& e) {
          Texts texts;
          collectWidgetTexts(e.window.getContent(), texts);
          return texts;
      } },
    { "voice-mode pill",
      [](Editor&) {
          return Texts { voiceModeText(0.0f), voiceModeText(1.0f) };
      } },
    { "tile summaries",
      [](Editor&) {
          Texts texts { envelopeSummary(), effectsSummary() };
          // i from 0 to 4 covers five wave or type indices with varying voice counts, cutoffs from
          // 440 to 2200 Hz and LFO rates from 0 to 2.
          for (int i = 0; i < 5; ++i)
              texts.insert(texts.end(), { oscSummary(static_cast<float>(i), static_cast<float>(i + 1)),
                                          filterSummary(static_cast<float>(i), 440.0f * static_cast<float>(i + 1)),
                                          lfoSummary(static_cast<float>(i), 0.5f * static_cast<float>(i)) });
          return texts;
      } },
    { "parameter names and value texts",
      [](Editor& e) {
          Texts texts;
          // Each parameter gives its name, cut at 64 characters, and its text at six normalised
          // points and at its default.
          for (auto* p : e.fixture->getParameters())
          {
              texts.push_back(p->getName(64));
              for (const float v : { 0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f, p->getDefaultValue() })
                  texts.push_back(p->getText(v, 64));
          }
          return texts;
      } },
    { "preset names and categories",
      [](Editor& e) {
          Texts texts { "Init" };
          for (const auto& preset : e.fixture->presetLibrary.factoryPresets)
              texts.push_back(fromUtf8(preset.name));
          // Category names are added in upper case.
          for (const auto name : presets::categoryNames)
              texts.push_back(fromUtf8(name).toUpperCase());
          return texts;
      } },
    { "displays",
      [](Editor&) {
          Texts texts { "ENVELOPES", "drag the dots", "AMP",    "FILTER", "EFFECTS", "L  ECHOES",
                        "R  ECHOES", "REVERB TAIL",   "CHORUS", "100",    "1k",      "10k" };
          // Waves 0 to 4 are used for both oscillators, the LFO and the filter titles.
          for (int wave = 0; wave < 5; ++wave)
              texts.insert(texts.end(), { oscTitle(0, wave), oscTitle(1, wave), lfoTitle(wave), filterTitle(wave) });
          texts.insert(texts.end(), { oscValueText(-3, 0, 8), oscValueText(2, -7, 1), lfoValueText(0.02f),
                                      filterValueText(1200.0f, 0.35f), envTimesText(2.0f, 350.0f, 0.7f, 1500.0f),
                                      fxValueText(2.5f) });
          return texts;
      } },
    { "preset browser",
      [](Editor&) {
          // A user preset with two tags makes rowTagsText produce its tagged form.
          Preset user;
          user.isUser = true;
          user.tags = { "warm", "wide" };
          return Texts { juce::String::fromUTF8("\xe2\x8c\x95  Search presets\xe2\x80\xa6"),
                         "Preset name",
                         starFilled,
                         starEmpty,
                         dotSeparator,
                         "No presets match.",
                         "Pick a preset on the left.",
                         rowTagsText(user),
                         "PAD" + dotSeparator + "USER",
                         "#warm   #wide",
                         "FILTER",
                         "AMP",
                         "SAVE AS USER PRESET",
                         "RENAME PRESET",
                         "Saves the current sound. An existing user preset with the same name is replaced.",
                         "Give this preset a new name.",
                         "NAME",
                         "CATEGORY",
                         "My Preset",
                         "Hive Classic Mine",
                         "Delete \"Hive Classic\"? This can't be undone." };
      } },
};
} // namespace

TEST(EditorTexts, EveryCharacterOfEveryTextHasAGlyphInEveryFace)
{
    Editor editor;
    for (const auto& row : editorTexts)
    {
        SCOPED_TRACE(row.part);
        // Rows run in order against one Editor, so a row that changed state would affect the rows
        // after it.
        const auto texts = row.texts(editor);
        // An empty row would pass without checking anything, so each row must yield texts.
        EXPECT_FALSE(texts.empty());
        for (const auto& text : texts)
            for (int face = 0; face < 4; ++face)
                EXPECT_EQ(charactersWithoutGlyph(text, face), juce::String()) << "in \"" << text << "\", face " << face;
    }
}
