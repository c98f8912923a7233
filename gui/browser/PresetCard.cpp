/*
 * Builds the card's buttons, category pills and name editor, and switches which of them show as
 * the mode changes. Each press only calls setMode or confirm. confirm checks the trimmed name,
 * returns the card to view mode, then reports the chosen action through onDelete, onRename or
 * onSave. The form's category is held by the card. setMode sets it from the current sound or the
 * shown preset, and a click on a pill changes it. presetValue gives the painting code the shown
 * preset's parameter values, with the processor's defaults as fallback.
 */
#include "gui/browser/PresetCard.h"

#include "gui/browser/CategoryName.h"
#include "gui/look/ThemePainting.h"
#include "presets/Utf8Text.h"
#include "processor/CorvaneTesselProcessor.h"

namespace corvane::gui
{
// Each button takes a function from the palette to its colour, so the star's colour follows
// shownIsFavourite and the confirm button's follows the mode at the time it is asked.
PresetCard::PresetCard(CorvaneTesselProcessor& owner, const ThemeSource& themeSource)
    : favouriteButton(
        starFilled, themeSource, [this](const Palette& p) { return shownIsFavourite() ? p.accents[0] : p.textDim; },
        [this] {
            // The callback is optional: with none set, pressing the star does nothing.
            if (onToggleFavourite)
                onToggleFavourite();
        }),
      saveAsButton(
          "SAVE AS" + juce::String::fromUTF8("\xe2\x80\xa6"), themeSource,
          [](const Palette& p) { return p.accents[0]; }, [this] { setMode(saveAs); }),
      renameButton(
          "RENAME", themeSource, [](const Palette& p) { return p.text; }, [this] { setMode(rename); }),
      deleteButton(
          "DELETE", themeSource, [](const Palette& p) { return p.accents[2]; }, [this] { setMode(confirmDelete); }),
      confirmButton(
          "SAVE", themeSource, [this](const Palette& p) { return mode == confirmDelete ? p.accents[2] : p.accents[0]; },
          [this] { confirm(); }),
      cancelButton(
          "CANCEL", themeSource, [](const Palette& p) { return p.textDim; }, [this] { setMode(view); }),
      processor(owner),
      theme(themeSource)
{
    // addChildComponent adds each control hidden; setMode decides which become visible.
    for (auto* button :
         { &favouriteButton, &saveAsButton, &renameButton, &deleteButton, &confirmButton, &cancelButton })
        addChildComponent(*button);

    // One pill per category index; c is captured as well because categoryColour takes an int
    // index.
    for (int c = 0; c < presets::numCategories; ++c)
    {
        const auto pillCategory = static_cast<presets::Category>(c);
        auto pill = std::make_unique<PillButton>(
            categoryName(pillCategory), theme,
            [this, pillCategory, c](const Palette& p) {
                // A pill lights in its category colour only while it is the form's chosen
                // category.
                return category == pillCategory ? categoryColour(c) : p.textDim;
            },
            [this, pillCategory] {
                // All pills share the single category field, so every pill repaints to drop the
                // old highlight.
                category = pillCategory;
                for (auto& each : categoryPills)
                    each->repaint();
            });
        addChildComponent(*pill);
        categoryPills.push_back(std::move(pill));
    }

    styleTextEditor(nameEditor, "Preset name");
    // Return confirms like the confirm button, and Escape cancels back to view like CANCEL.
    nameEditor.onReturnKey = [this] { confirm(); };
    nameEditor.onEscapeKey = [this] { setMode(view); };
    addChildComponent(nameEditor);

    // Starting in view mode makes the first visibility and layout match the view buttons.
    setMode(view);
}

PresetCard::~PresetCard() = default;

bool PresetCard::shownIsFavourite() const
{
    // With no preset shown there is no favourite; otherwise the library is asked by the preset's
    // key.
    return preset != nullptr && processor.presetLibrary.isFavourite(presetKey(*preset));
}

// Callers set the preset first, because both the prefilled form and the visibility below depend on
// it.
void PresetCard::setMode(int m)
{
    mode = m;
    if (m == saveAs)
    {
        // The form starts from the current sound's preset, whatever row is shown.
        if (const auto* current = processor.presetLibrary.findByKey(processor.currentPresetKey.load()))
        {
            // A factory preset gets " Mine" appended, so "Warm Pad" becomes "Warm Pad Mine", while
            // a user preset keeps its name; false keeps the editor from sending a text-change
            // message.
            nameEditor.setText(fromUtf8(current->name) + (current->isUser ? "" : " Mine"), false);
            category = current->category;
        }
        else
        {
            // When no preset matches the current key, the form falls back to a fixed name and the
            // pad category.
            nameEditor.setText("My Preset", false);
            category = presets::Category::pad;
        }
    }
    else if (m == rename && preset != nullptr)
    {
        nameEditor.setText(fromUtf8(preset->name), false);
        category = preset->category;
    }

    const bool inView = m == view;
    // Rename and delete are offered only for a shown user preset, and the star only when any
    // preset is shown.
    const bool userShown = preset != nullptr && preset->isUser;
    favouriteButton.setVisible(inView && preset != nullptr);
    saveAsButton.setVisible(inView);
    renameButton.setVisible(inView && userShown);
    deleteButton.setVisible(inView && userShown);
    // Every non-view mode shows the confirm and cancel pair, which take the same bottom row as the
    // star and SAVE AS.
    confirmButton.setVisible(!inView);
    cancelButton.setVisible(!inView);
    nameEditor.setVisible(m == saveAs || m == rename);
    // Pills belong to save-as only; rename keeps the preset's own category.
    for (auto& pill : categoryPills)
        pill->setVisible(m == saveAs);

    confirmButton.setText(m == confirmDelete ? "DELETE" : (m == rename ? "RENAME" : "SAVE"));
    // Focus goes to the editor so that typing and the Return and Escape keys reach it at once.
    if (m == saveAs || m == rename)
        nameEditor.grabKeyboardFocus();

    // Re-places the controls and repaints, since the painted captions change with the mode.
    resized();
    repaint();
}

void PresetCard::confirm()
{
    // The name is trimmed, and the mode is kept before setMode(view) overwrites it.
    const std::string name = nameEditor.getText().trim().toStdString();
    const int confirmed = mode;
    // A name that makeSafeFileName reduces to nothing leaves the form open, and no callback is
    // called.
    if ((confirmed == saveAs || confirmed == rename) && makeSafeFileName(name).empty())
        return;

    // Back to the view first, so that whatever the callback refreshes shows the card in view mode.
    setMode(view);
    // Only one callback runs, chosen by the kept mode; from view mode, or with that callback
    // unset, nothing is reported.
    if (confirmed == confirmDelete && onDelete)
        onDelete();
    else if (confirmed == rename && onRename)
        onRename(name);
    else if (confirmed == saveAs && onSave)
        onSave(name, category);
}

// A missing preset or a parameter the preset does not store falls back to the parameter's default,
// converted from the normalised 0..1 range to its real range.
float PresetCard::presetValue(const char* parameterId) const
{
    if (preset != nullptr)
        if (const auto found = preset->params.find(parameterId); found != preset->params.end())
            return found->second;
    auto* parameter = processor.parameters.getParameter(parameterId);
    return parameter->convertFrom0to1(parameter->getDefaultValue());
}

// Controls sit at fixed pixel offsets from the card's edges; some share a slot because setMode
// shows only one set at a time.
void PresetCard::resized()
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto place = [](juce::Component& c, float x, float y, float width, float height) {
        c.setBounds(juce::roundToInt(x), juce::roundToInt(y), juce::roundToInt(width), juce::roundToInt(height));
    };
    // Two side-by-side buttons with 14 px margins and an 8 px gap: a 300 px card gives (300 - 36)
    // / 2 = 132 px each, the right one starting at 154.
    const float half = (w - 36.0f) / 2.0f;
    place(favouriteButton, 14.0f, h - 40.0f, 36.0f, 26.0f);
    place(saveAsButton, 58.0f, h - 40.0f, w - 72.0f, 26.0f);
    // Rename and delete take the row above the bottom one.
    place(renameButton, 14.0f, h - 74.0f, half, 26.0f);
    place(deleteButton, w / 2.0f + 4.0f, h - 74.0f, half, 26.0f);
    place(confirmButton, 14.0f, h - 40.0f, half, 26.0f);
    place(cancelButton, w / 2.0f + 4.0f, h - 40.0f, half, 26.0f);
    // The editor sits just below the NAME caption, which is painted at y 130.
    place(nameEditor, 14.0f, 150.0f, w - 28.0f, 30.0f);

    // Three columns with 6 px gaps across the card's inner width.
    const float pillWidth = (w - 40.0f) / 3.0f;
    // Pills fill row by row: index 4 goes to column 1 of row 1, at x = 14 + pillWidth + 6 and y =
    // 232.
    for (size_t i = 0; i < categoryPills.size(); ++i)
    {
        const auto column = static_cast<float>(i % 3);
        const auto row = static_cast<float>(i / 3);
        place(*categoryPills[i], 14.0f + column * (pillWidth + 6.0f), 210.0f + row * 22.0f, pillWidth, 18.0f);
    }
}
} // namespace corvane::gui
