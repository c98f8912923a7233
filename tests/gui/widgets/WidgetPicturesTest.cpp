/*
 * Each test puts widgets into the states it wants, adds one cell per state to a Sheet in that
 * order, then saves the sheet once. A Sheet captures the widget's paint at the moment of add, so
 * later state changes leave earlier cells alone. Cells are laid out only on save, in a grid whose
 * cell size fits the largest picture. The Pictures fixture supplies the theme, the processor's
 * parameters and an idle-then-hover helper.
 */
#include "gui/look/ThemePainting.h"
#include "gui/look/Typefaces.h"
#include "gui/widgets/Knob.h"
#include "gui/widgets/NavTile.h"
#include "gui/widgets/PillButton.h"
#include "gui/widgets/SectionFrame.h"
#include "gui/widgets/Segmented.h"
#include "gui/widgets/ToggleChip.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/MouseOverDesk.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane::gui;
using namespace corvane::gui::testing;

// Writes one sheet per widget under <build>/widget-pictures: every state side by side at twice the
// logical size, each over the backdrop it sits on in the editor, captioned, for a reviewer to open.
namespace
{
// Every widget is painted at this scale, so a 312 x 110 frame becomes a 624 x 220 picture.
constexpr float pictureScale = 2.0f;

enum class Backdrop
{
    Editor, // the editor's dark background, behind tiles, pills and frames
    Section // a light section frame, behind knobs, selectors and chips
};

class Sheet
{
public:
    explicit Sheet(int columns) : columnCount(columns) {}

    // Paints the widget as it is now; `state` is set up by the caller before.
    void add(const juce::String& caption, juce::Component& widget, Backdrop backdrop = Backdrop::Section)
    {
        // The transparent background leaves the widget's unpainted pixels to show the backdrop
        // that save draws under it.
        const auto image = paintComponent(widget, pictureScale, juce::Colours::transparentBlack);
        cells.push_back({ caption, image, backdrop });
    }

    void save(const juce::String& name) const
    {
        int cellW = 0;
        int cellH = 0;
        for (const auto& c : cells)
        {
            // Every cell takes the largest picture's size plus 24 px of padding on each side, and
            // 26 px more of height for the caption; a 624 x 220 picture gives a 672 x 294 cell.
            cellW = std::max(cellW, c.image.getWidth() + 2 * pad);
            cellH = std::max(cellH, c.image.getHeight() + 2 * pad + captionHeight);
        }
        // Rounds up: 7 cells in 4 columns make (7 + 3) / 4 = 2 rows.
        const int rows = (static_cast<int>(cells.size()) + columnCount - 1) / columnCount;
        juce::Image sheet(juce::Image::RGB, cellW * columnCount, cellH * rows, true);
        juce::Graphics g(sheet);
        g.fillAll(toColour(palette.bgBottom));
        for (size_t i = 0; i < cells.size(); ++i)
        {
            const auto& c = cells[i];
            const int x = static_cast<int>(i) % columnCount * cellW;
            const int y = static_cast<int>(i) / columnCount * cellH;
            // The backdrop box is inset by half the padding, 12 px, and ends above the caption
            // strip. A picture drawn 24 px in therefore sits at least 12 px inside it on every
            // side, exactly 12 for the largest.
            const juce::Rectangle<int> box(x + pad / 2, y + pad / 2, cellW - pad, cellH - pad - captionHeight);
            if (c.backdrop == Backdrop::Section)
                g.setGradientFill(verticalGradient(toColour(palette.greyLight), toColour(palette.greyMid),
                                                   static_cast<float>(box.getY()),
                                                   static_cast<float>(box.getBottom())));
            else
                g.setGradientFill(verticalGradient(toColour(palette.bgTop), toColour(palette.bgBottom),
                                                   static_cast<float>(box.getY()),
                                                   static_cast<float>(box.getBottom())));
            g.fillRect(box);
            g.drawImageAt(c.image, x + pad, y + pad);
            g.setColour(toColour(palette.textDim));
            g.setFont(font(20.0f, Face::Regular));
            // The caption fills a captionHeight strip across the full cell width, from the box's
            // bottom down to 12 px above the cell's lower edge.
            g.drawText(c.caption,
                       juce::Rectangle<float>(static_cast<float>(x),
                                              static_cast<float>(y + cellH - captionHeight - pad / 2),
                                              static_cast<float>(cellW), static_cast<float>(captionHeight)),
                       juce::Justification::centred, false);
        }
        savePicture(sheet, name);
    }

private:
    struct Cell
    {
        juce::String caption;
        juce::Image image;
        Backdrop backdrop;
    };
    static constexpr int pad = 24;
    static constexpr int captionHeight = 26;
    int columnCount;
    std::vector<Cell> cells;
};

struct Pictures : ::testing::Test
{
    ThemeSource theme;
    ProcessorFixture fixture;

    // Paints the widget idle, then with the pointer over it.
    void idleAndHover(Sheet& sheet, const juce::String& caption, juce::Component& widget, Backdrop backdrop)
    {
        // The helper asserts the pointer moved away before returning, so the widget is unhovered
        // again for whatever state the caller sets next.
        MouseOverDesk desk(widget);
        sheet.add(caption, widget, backdrop);
        ASSERT_TRUE(desk.moveOver());
        sheet.add(caption + ", hover", widget, backdrop);
        ASSERT_TRUE(desk.moveAway());
    }
};

// The six navigation pages, each with the role its tile is built with. Each page gives the tile
// sheet four cells (idle, hover, selected, selected hover), one row of its four columns.
const struct
{
    const char* title;
    Role role;
} pages[] { { "OSC 1", Role::Osc },     { "OSC 2", Role::Osc }, { "FILTER", Role::Filter },
            { "ENVELOPES", Role::Env }, { "LFO", Role::Lfo },   { "EFFECTS", Role::Fx } };
} // namespace

TEST_F(Pictures, SectionFramesInEveryRoleAndTheDarkStrip)
{
    Sheet sheet(3);
    const char* titles[] { "OSCILLATOR", "FILTER", "ENVELOPE", "LFO", "EFFECTS" };
    // Roles 0 to 4 come from casting the loop index, each paired by position with a title.
    for (int role = 0; role < 5; ++role)
    {
        SectionFrame frame(theme);
        frame.setHeading(titles[role], static_cast<Role>(role));
        frame.setSize(312, 110);
        sheet.add(juce::String("role ") + juce::String(role), frame, Backdrop::Editor);
    }
    SectionFrame perform(theme);
    perform.setHeading("PERFORM", Role::Perform);
    // The dark strip becomes the sixth cell, filling two rows of three.
    perform.dark = true;
    perform.setSize(312, 110);
    sheet.add("dark, role 5", perform, Backdrop::Editor);
    sheet.save("section-frames");
}

TEST_F(Pictures, PageTilesIdleHoverAndSelected)
{
    Sheet sheet(4);
    for (const auto& page : pages)
    {
        NavTile tile(page.title, juce::String("SAW") + wideDotSeparator + "4 VOICES", theme, page.role, nullptr);
        tile.setSize(120, 56);
        idleAndHover(sheet, page.title, tile, Backdrop::Editor);
        // Selection is set after the idle pair, so the same tile gives two more cells while
        // selected.
        tile.setSelected(true);
        idleAndHover(sheet, juce::String(page.title) + ", selected", tile, Backdrop::Editor);
    }
    sheet.save("page-tiles");
}

TEST_F(Pictures, PillButtonsIdleHoverAndPicked)
{
    Sheet sheet(4);
    bool open = false;
    // The colour callback captures `open` by reference and reads it each time it is called, so
    // flipping it between pictures changes the label colour without rebuilding the button.
    PillButton presets(
        "PRESETS", theme, [&](const Palette& p) { return open ? p.accents[0] : p.text; }, nullptr);
    presets.setSize(juce::roundToInt(presets.getPreferredWidth()), 24);
    idleAndHover(sheet, "PRESETS", presets, Backdrop::Editor);
    open = true;
    idleAndHover(sheet, "PRESETS, open", presets, Backdrop::Editor);

    PillButton mode(
        "POLY" + arrowMark, theme, [](const Palette& p) { return p.text; }, nullptr);
    mode.setSize(juce::roundToInt(mode.getPreferredWidth()), 24);
    idleAndHover(sheet, "voice mode", mode, Backdrop::Editor);
    PillButton category(
        "PLUCK", theme, [](const Palette&) { return categoryColour(2); }, nullptr);
    category.setSize(70, 24);
    idleAndHover(sheet, "category picked", category, Backdrop::Editor);
    sheet.save("pill-buttons");
}

TEST_F(Pictures, KnobsAtTheirValuesInEveryRoleWhileIdleHoveredAndDragged)
{
    auto& resonance = fixture.parameter("res");
    Sheet values(6);
    for (const float v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        resonance.setValueNotifyingHost(v);
        // A fresh knob per value, built after the parameter is set to that value.
        Knob knob(resonance, theme, Role::Filter, "");
        knob.setSize(62, 79);
        values.add("value " + juce::String(v, 2), knob);
    }
    values.save("knob-values");

    Sheet states(6);
    resonance.setValueNotifyingHost(0.6f);
    for (int role = 0; role <= 5; ++role)
    {
        Knob knob(resonance, theme, static_cast<Role>(role), "");
        knob.setSize(62, 79);
        idleAndHover(states, "role " + juce::String(role), knob, Backdrop::Section);
        // A press at the knob's centre leaves it dragging for the next picture. The release
        // follows before the value overlay is switched on for the last picture.
        knob.mouseDown(mouseEvent(knob, { 31.0f, 40.0f }, leftButton()));
        states.add("role " + juce::String(role) + ", dragging", knob);
        knob.mouseUp(mouseEvent(knob, { 31.0f, 40.0f }, juce::ModifierKeys()));
        knob.showValue = true;
        // Only this last state of each role is drawn over the editor backdrop; the others use the
        // section backdrop.
        states.add("role " + juce::String(role) + ", value on top", knob, Backdrop::Editor);
    }
    states.save("knob-states");
}

TEST_F(Pictures, SelectorsAndChipInTheirPageRoles)
{
    Sheet sheet(1);
    const struct
    {
        const char* id;
        Role role;
        juce::StringArray labels;
        int width, selected;
    } selectors[] {
        { "o1_wave", Role::Osc, { "SAW", "PULSE", "TRI", "SINE" }, 288, 0 },
        { "f_type", Role::Filter, { "LP 24", "LP 12", "BP 12", "HP 12" }, 288, 2 },
        { "lfo_wave", Role::Lfo, { "SINE", "TRI", "SAW", "SQR", "S&H" }, 328, 4 },
        { "mode", Role::Lfo, { "POLY", "MONO LEGATO" }, 288, 1 },
    };
    for (const auto& s : selectors)
    {
        auto& choice = fixture.typed<juce::AudioParameterChoice>(s.id);
        // The selected index goes through convertTo0to1 because setValueNotifyingHost takes a
        // normalised value.
        choice.setValueNotifyingHost(choice.convertTo0to1(static_cast<float>(s.selected)));
        Segmented selector(choice, theme, s.role, s.labels);
        selector.setSize(s.width, 26);
        sheet.add(juce::String(s.id) + ", choice " + juce::String(s.selected), selector);
    }

    auto& retrig = fixture.typed<juce::AudioParameterBool>("lfo_retrig");
    ToggleChip chip(retrig, theme, Role::Lfo, "RETRIG");
    chip.setSize(90, 26);
    // One chip is painted twice, on then off, so its two cells follow the four selectors in the
    // single column.
    for (const bool on : { true, false })
    {
        retrig.setValueNotifyingHost(on ? 1.0f : 0.0f);
        sheet.add(on ? "RETRIG on" : "RETRIG off", chip);
    }
    sheet.save("selectors-and-chip");
}

TEST_F(Pictures, PanelAndTextField)
{
    Sheet sheet(2);
    struct PanelView : juce::Component
    {
        // A component whose whole paint is the shared panel drawing over its bounds.
        void paint(juce::Graphics& g) override { drawPanel(g, getLocalBounds().toFloat()); }
    } panel;
    panel.setSize(200, 60);
    sheet.add("panel", panel, Backdrop::Editor);

    juce::TextEditor field;
    styleTextEditor(field, juce::String::fromUTF8("\xe2\x8c\x95  Search presets\xe2\x80\xa6"));
    field.setSize(200, 30);
    sheet.add("text field, empty", field, Backdrop::Editor);
    // The same field is pictured twice: empty, showing the hint set by styleTextEditor, then
    // holding text.
    field.setText("Hive Classic");
    sheet.add("text field", field, Backdrop::Editor);
    sheet.save("panel-and-text-field");
}
