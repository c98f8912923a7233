/*
 * Tests the preset card on its own over a processor fixture. It checks which controls each mode
 * shows, how the save-as and rename forms fill their name and category, and what confirm and
 * cancel report. It also checks the category pills, the layout, where preview values come from,
 * and how previews, prompts and long texts are painted. Each callback appends a line to `calls`.
 * The save line also records the card's mode at the moment of the call. `show` sets the preset
 * before the mode, because entering a form reads the shown or the current preset.
 */
#include "gui/browser/PresetCard.h"
#include "gui/displays/EnvelopeShape.h"
#include "gui/look/ThemePainting.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using Kind = RecordingRenderer::Kind;
using presets::Category;

struct PresetCardTest : ::testing::Test
{
    ProcessorFixture fixture;
    ThemeSource theme;
    PresetCard card { *fixture.processor, theme };
    std::vector<std::string> calls;

    PresetCardTest()
    {
        card.setSize(262, 372);
        card.onToggleFavourite = [this] { calls.push_back("star"); };
        // The expected lines end in "in mode 0". This shows that the card has already returned to
        // view (mode 0) when `onSave` runs.
        card.onSave = [this](std::string name, Category c) {
            calls.push_back("save " + name + " " + std::to_string(static_cast<int>(c)) + " in mode "
                            + std::to_string(card.getMode()));
        };
        card.onRename = [this](std::string name) { calls.push_back("rename " + name); };
        card.onDelete = [this] { calls.push_back("delete"); };
    }

    CorvaneTesselProcessor& processor() { return *fixture.processor; }
    PresetLibrary& library() { return fixture->presetLibrary; }

    const Preset& factory(const char* name) { return *library().findByKey(std::string("factory/") + name); }

    // Saves through the library, expecting success, and returns the stored copy found under
    // "user/" plus the name. Saving an existing name again replaces it, which is why the preview
    // test can reuse "Probe".
    const Preset& saveUser(const char* name, Category category, std::map<std::string, float> params = {})
    {
        Preset p;
        p.name = name;
        p.category = category;
        p.params = std::move(params);
        EXPECT_TRUE(library().saveUserPreset(p));
        return *library().findByKey(std::string("user/") + name);
    }

    void show(const Preset* p, int mode)
    {
        card.setPreset(p);
        card.setMode(mode);
    }

    // Lists the visible controls in a fixed order as one string. The first pill stands for all
    // thirteen.
    std::string visibleControls()
    {
        std::string s;
        const std::pair<const char*, juce::Component*> controls[] {
            { "star ", &card.favouriteButton },  { "saveas ", &card.saveAsButton },
            { "rename ", &card.renameButton },   { "delete ", &card.deleteButton },
            { "confirm ", &card.confirmButton }, { "cancel ", &card.cancelButton },
            { "name ", &card.nameEditor },       { "pills ", card.categoryPills[0].get() },
        };
        for (const auto& [label, c] : controls)
            if (c->isVisible())
                s += label;
        return s;
    }
};
} // namespace

TEST_F(PresetCardTest, EachModeShowsItsControls)
{
    const Preset& user = saveUser("Bass 1", Category::bass);
    const Preset& keys = factory("Dusty Keys");
    struct Case
    {
        const Preset* shown;
        int mode;
        const char* controls;
        const char* confirmText;
    };
    // Factory presets show no rename or delete, and with no preset only save-as remains. The
    // confirm button's title follows the mode: SAVE, RENAME or DELETE.
    const Case cases[] {
        { &keys, PresetCard::view, "star saveas ", "SAVE" },
        { &user, PresetCard::view, "star saveas rename delete ", "SAVE" },
        { nullptr, PresetCard::view, "saveas ", "SAVE" },
        { &keys, PresetCard::saveAs, "confirm cancel name pills ", "SAVE" },
        { &user, PresetCard::rename, "confirm cancel name ", "RENAME" },
        { &user, PresetCard::confirmDelete, "confirm cancel ", "DELETE" },
    };
    for (const auto& c : cases)
    {
        show(c.shown, c.mode);
        EXPECT_EQ(visibleControls(), c.controls) << c.mode;
        EXPECT_EQ(card.confirmButton.getTitle(), c.confirmText) << c.mode;
    }
    // The last case is confirmDelete, which shows no pill at all.
    for (const auto& pill : card.categoryPills)
        EXPECT_FALSE(pill->isVisible());
}

TEST_F(PresetCardTest, SaveAsStartsFromTheCurrentPresetNotTheShownOne)
{
    saveUser("Bass 1", Category::bass);
    struct Case
    {
        const char* currentKey;
        const char* name;
        Category category;
    };
    // The name and category come from the current preset, never from the shown Reese. A factory
    // preset gets " Mine" appended, while a user preset keeps its own name and category. An empty
    // or unknown key falls back to "My Preset" in Pad.
    const Case cases[] {
        { "factory/Hive Classic", "Hive Classic Mine", Category::pad },
        { "user/Bass 1", "Bass 1", Category::bass },
        { "", "My Preset", Category::pad },
        { "user/Gone", "My Preset", Category::pad },
    };
    for (const auto& c : cases)
    {
        // Stored before `show`, since entering save-as reads the current key at that moment.
        processor().currentPresetKey.store(c.currentKey);
        show(&factory("Reese"), PresetCard::saveAs);
        EXPECT_EQ(card.nameEditor.getText(), c.name) << c.currentKey;
        EXPECT_EQ(card.getCategory(), c.category) << c.currentKey;
    }
}

TEST_F(PresetCardTest, RenameStartsFromTheShownPresetOrKeepsWhatWasThere)
{
    const Preset& user = saveUser("Bass 1", Category::bass);
    show(&user, PresetCard::rename);
    EXPECT_EQ(card.nameEditor.getText(), "Bass 1");
    EXPECT_EQ(card.getCategory(), Category::bass);

    // With no preset shown, rename keeps both the typed text and the category already in the form.
    card.nameEditor.setText("typed", false);
    show(nullptr, PresetCard::rename);
    EXPECT_EQ(card.nameEditor.getText(), "typed");
    EXPECT_EQ(card.getCategory(), Category::bass);
}

TEST_F(PresetCardTest, ConfirmReturnsToTheViewThenReportsTheTrimmedText)
{
    show(&factory("Reese"), PresetCard::saveAs);
    // Empty and whitespace-only names leave save-as open and call nothing. Only four lines reach
    // `calls` in total.
    for (const char* unusable : { "", "    ", " \t " })
    {
        card.nameEditor.setText(unusable, false);
        card.confirm();
        EXPECT_EQ(card.getMode(), PresetCard::saveAs) << "the form stays open";
    }
    // Return in the field confirms like the button. The name is trimmed to "a/b", and the slash
    // passes through to `onSave` unchanged.
    card.nameEditor.setText("  a/b  ", false);
    card.nameEditor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    corvane::testing::pumpMessages(); // the field posts its Return to itself
    // The confirm above returned to view, so save-as is entered again before choosing a pill.
    card.setMode(PresetCard::saveAs);
    // Pill 12 chooses category 12, reported as "12".
    card.categoryPills[12]->mouseDown(mouseEvent(*card.categoryPills[12], { 5.0f, 5.0f }, leftButton()));
    card.nameEditor.setText("Hat", false);
    card.confirmButton.mouseDown(mouseEvent(card.confirmButton, { 5.0f, 5.0f }, leftButton()));

    show(&factory("Reese"), PresetCard::rename);
    card.nameEditor.setText(" New name ", false);
    card.confirm();
    // In `confirmDelete`, confirm reports "delete" and nothing else.
    card.setMode(PresetCard::confirmDelete);
    card.confirm();
    EXPECT_EQ(calls, (std::vector<std::string> { "save a/b 1 in mode 0", "save Hat 12 in mode 0", "rename New name",
                                                 "delete" }));
    EXPECT_EQ(card.getMode(), PresetCard::view);

    // Escape and CANCEL leave without a word.
    calls.clear();
    card.setMode(PresetCard::rename);
    card.nameEditor.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    corvane::testing::pumpMessages();
    EXPECT_EQ(card.getMode(), PresetCard::view);
    card.setMode(PresetCard::confirmDelete);
    card.cancelButton.mouseDown(mouseEvent(card.cancelButton, { 5.0f, 5.0f }, leftButton()));
    EXPECT_EQ(card.getMode(), PresetCard::view);
    EXPECT_TRUE(calls.empty());

    // Without callbacks nothing happens.
    PresetCard silent(processor(), theme);
    silent.setMode(PresetCard::confirmDelete);
    silent.confirm();
    silent.favouriteButton.mouseDown(mouseEvent(silent.favouriteButton, { 5.0f, 5.0f }, leftButton()));
}

TEST_F(PresetCardTest, ACategoryPillIsChosenAloneAndWearsItsColour)
{
    show(&factory("Reese"), PresetCard::saveAs);
    // Thirteen repaints: choosing a pill repaints each pill's own area.
    auto& cardRepaints = countRepaints(card);
    auto& pill = *card.categoryPills[5];
    pill.mouseDown(mouseEvent(pill, { 5.0f, 5.0f }, leftButton()));
    EXPECT_EQ(card.getCategory(), Category::synthPiano);
    EXPECT_EQ(cardRepaints.count, 13) << "the thirteen pills' areas and not the whole card";

    const auto chosenLabel = paintComponent(pill);
    // The chosen pill has a pixel within 8 of its category colour. An unchosen pill's label is
    // over 20 from its colour and close to the dim text colour.
    EXPECT_LE(closestDistance(chosenLabel, chosenLabel.getBounds(), toColour(categoryColour(5))), 8);
    const auto otherLabel = paintComponent(*card.categoryPills[7]);
    EXPECT_GT(closestDistance(otherLabel, otherLabel.getBounds(), toColour(categoryColour(7))), 20);
    EXPECT_LE(closestDistance(otherLabel, otherLabel.getBounds(), toColour(palette.textDim)), 8);
}

TEST_F(PresetCardTest, LaysOutButtonsFieldAndPillsOnTheCard)
{
    EXPECT_EQ(card.favouriteButton.getBounds(), juce::Rectangle<int>(14, 332, 36, 26));
    EXPECT_EQ(card.saveAsButton.getBounds(), juce::Rectangle<int>(58, 332, 190, 26));
    EXPECT_EQ(card.renameButton.getBounds(), juce::Rectangle<int>(14, 298, 113, 26));
    EXPECT_EQ(card.deleteButton.getBounds(), juce::Rectangle<int>(135, 298, 113, 26));
    EXPECT_EQ(card.confirmButton.getBounds(), juce::Rectangle<int>(14, 332, 113, 26));
    EXPECT_EQ(card.cancelButton.getBounds(), juce::Rectangle<int>(135, 332, 113, 26));
    EXPECT_EQ(card.nameEditor.getBounds(), juce::Rectangle<int>(14, 150, 234, 30));
    // Pills 74 wide (222 / 3), 80 apart: x 14, 94, 174 (rounded from 94 and 174).
    EXPECT_EQ(card.categoryPills[0]->getBounds(), juce::Rectangle<int>(14, 210, 74, 18));
    EXPECT_EQ(card.categoryPills[4]->getBounds(), juce::Rectangle<int>(94, 232, 74, 18));
    EXPECT_EQ(card.categoryPills[12]->getBounds(), juce::Rectangle<int>(14, 298, 74, 18));
}

TEST_F(PresetCardTest, PresetValuesFallBackToTheParameterDefaults)
{
    // 1800 is cutoff's parameter default, used when no preset is shown.
    EXPECT_FLOAT_EQ(card.presetValue("cutoff"), 1800.0f) << "no preset shown";
    card.setPreset(&factory("Hive Classic"));
    EXPECT_FLOAT_EQ(card.presetValue("cutoff"), 1800.0f);
    EXPECT_FLOAT_EQ(card.presetValue("res"), 0.25f);
    EXPECT_FLOAT_EQ(card.presetValue("f_type"), 0.0f);
    const Preset& user = saveUser("Mine", Category::pad, { { "cutoff", 440.0f }, { "aenv_s", -2.0f } });
    card.setPreset(&user);
    EXPECT_FLOAT_EQ(card.presetValue("cutoff"), 440.0f);
    // A stored value is returned as it is. −2 for `aenv_s` is not clamped here.
    EXPECT_FLOAT_EQ(card.presetValue("aenv_s"), -2.0f) << "as stored, out of range or not";
}

TEST_F(PresetCardTest, PreviewsStayInsideTheirPanels)
{
    struct Case
    {
        const char* what;
        std::map<std::string, float> params;
        float filterTop, filterBottom; // the curve's extent, stroke included
        float ampTop, ampBottom;
    };
    // −1 marks a filter extent the case does not check. The filter panel spans y 150 to 204 and
    // the amp panel 228 to 268, so each curve must be clipped to its panel.
    const Case cases[] {
        // A resonant low-pass peaks far above +24 dB and falls far below -48 dB.
        { "clipped filter",
          { { "f_type", 1.0f }, { "cutoff", 1000.0f }, { "res", 1.0f } },
          150.0f,
          204.0f,
          228.0f,
          268.0f },
        { "sustain above 1", { { "aenv_s", 3.0f } }, -1.0f, -1.0f, 228.0f, 268.0f },
        { "negative sustain", { { "aenv_s", -1.0f }, { "aenv_a", 0.0f } }, -1.0f, -1.0f, 228.0f, 268.0f },
    };
    for (const auto& c : cases)
    {
        show(&saveUser("Probe", Category::pad, c.params), PresetCard::view);
        const auto recorded = paintRecorded(card);
        const auto filter = recorded->withColour(toColour(palette.accents[1]), Kind::Path);
        const auto amp = recorded->withColour(toColour(palette.accents[2]), Kind::Path);
        ASSERT_EQ(filter.size(), 1u) << c.what;
        ASSERT_EQ(amp.size(), 1u) << c.what;
        if (c.filterTop >= 0.0f)
        {
            // Mitered corners reach a little beyond the clipped lines.
            EXPECT_NEAR(filter[0].bounds.getY(), c.filterTop, 2.0f) << c.what;
            EXPECT_NEAR(filter[0].bounds.getBottom(), c.filterBottom, 2.0f) << c.what;
        }
        EXPECT_NEAR(amp[0].bounds.getY(), c.ampTop, 1.0f) << c.what;
        EXPECT_NEAR(amp[0].bounds.getBottom(), c.ampBottom, 1.0f) << c.what;
    }

    // Sustain above 1 sits at the peak, a negative one on the floor: the flat part of the path
    // moves from one edge to the other.
    const auto shape = envShape(card.presetValue("aenv_a"), card.presetValue("aenv_d"), 1.0f, 0.0f);
    const int sustainMiddle = juce::roundToInt(22.0f + 218.0f * (shape.decayX + shape.sustainX) / 2.0f);
    auto ampFor = [&](float sustain) {
        show(&saveUser("Probe", Category::pad, { { "aenv_s", sustain } }), PresetCard::view);
        return paintComponent(card);
    };
    const auto high = ampFor(3.0f);
    const auto low = ampFor(-1.0f);
    const auto accent = toColour(palette.accents[2]);
    // Two-pixel bands around the amp panel's top edge (228) and bottom edge (268), centred on the
    // sustain segment.
    const juce::Rectangle<int> peak(sustainMiddle - 5, 227, 10, 2);
    const juce::Rectangle<int> floor(sustainMiddle - 5, 267, 10, 2);
    // A sustain of 3 draws the flat part at the peak and far from the floor. A sustain of −1 does
    // the opposite.
    EXPECT_LE(closestDistance(high, peak, accent), 60);
    EXPECT_GT(closestDistance(high, floor, accent), 100);
    EXPECT_LE(closestDistance(low, floor, accent), 60);
    EXPECT_GT(closestDistance(low, peak, accent), 100);
}

TEST_F(PresetCardTest, TheDeleteConfirmationKeepsThePreviewsAndAsksByName)
{
    const Preset& user = saveUser("Bass 1", Category::bass);
    show(&user, PresetCard::confirmDelete);
    const auto recorded = paintRecorded(card);
    EXPECT_EQ(recorded->withColour(toColour(palette.accents[1]), Kind::Path).size(), 1u);
    const auto prompt = recorded->withColour(toColour(palette.accents[2]), Kind::Glyph);
    // One glyph per non-space character of the prompt, drawn in the delete accent. The name
    // appears in quotes.
    EXPECT_EQ(static_cast<int>(prompt.size()), juce::String("Delete\"Bass1\"?Thiscan'tbeundone.").length());
    const auto confirm = paintComponent(card.confirmButton);
    EXPECT_LE(closestDistance(confirm, confirm.getBounds(), toColour(palette.accents[2])), 8)
        << "the confirm button wears the delete accent";

    // With no preset, only the dim hint "Pick a preset on the left." is painted in that colour.
    show(nullptr, PresetCard::view);
    const auto empty = paintRecorded(card);
    EXPECT_EQ(static_cast<int>(empty->withColour(toColour(palette.textDim), Kind::Glyph).size()),
              juce::String("Pickapresetontheleft.").length());
}

TEST_F(PresetCardTest, LongTextsWrapInsideTheCardInsteadOfBeingCut)
{
    // Spaces draw no glyph, so glyphs are counted as characters without spaces.
    const auto glyphsOf = [](const juce::String& text) { return text.removeCharacters(" ").length(); };
    const juce::String explanation = "Saves the current sound. An existing user preset with the same name is replaced.";
    show(&factory("Reese"), PresetCard::saveAs);
    const auto form = paintRecorded(card);
    // Every character of the explanation and both headings is drawn, so none is cut off.
    EXPECT_EQ(static_cast<int>(form->withColour(toColour(palette.textDim), Kind::Glyph).size()),
              glyphsOf(explanation + "NAMECATEGORY"));

    const Preset& longName = saveUser("Night Drive Bass Deluxe", Category::bass);
    show(&longName, PresetCard::confirmDelete);
    const auto prompt = paintRecorded(card);
    const auto glyphs = prompt->withColour(toColour(palette.accents[2]), Kind::Glyph);
    EXPECT_EQ(static_cast<int>(glyphs.size()), glyphsOf("Delete \"Night Drive Bass Deluxe\"? This can't be undone."));
    // Every glyph starts left of x 248, the card's 14-pixel right inset (262 − 14), where the
    // field and buttons also end.
    for (const auto& glyph : glyphs)
        EXPECT_LT(glyph.bounds.getX(), 248.0f);
}
