/*
 * Renders the oscillator, LFO, filter, envelope and effect displays in chosen parameter states,
 * and saves each group as one captioned image sheet. Each test builds a display and feeds
 * DisplaySheet one snapshot per state through addWith, then calls save once. Snapshots are painted
 * when added, so the order of the calls is the order of the cells. addWith sets only the named
 * parameters, captures, and puts exactly those back to their defaults. Each cell therefore starts
 * from defaults plus anything changed outside addWith. The tests make no assertions of their own.
 */
#include "gui/displays/EnvDisplay.h"
#include "gui/displays/FilterDisplay.h"
#include "gui/displays/FxDisplay.h"
#include "gui/displays/LfoDisplay.h"
#include "gui/displays/OscDisplay.h"
#include "gui/look/Typefaces.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using namespace corvane::gui;
using namespace corvane::gui::testing;

// Writes sheets of the display panels in telling states under <build>/editor-pictures, at twice the
// logical size over the editor's background, captioned, for a reviewer to open.
namespace
{
// Every display is painted at twice its logical size, so a 412 by 338 display yields an 824 by 676
// image.
constexpr float pictureScale = 2.0f;

// Collects captioned snapshots and lays them out in a grid with a fixed number of columns, filling
// row by row.
class DisplaySheet
{
public:
    explicit DisplaySheet(int columns) : columnCount(columns) {}

    void add(const juce::String& caption, juce::Component& display)
    {
        // Painted over a transparent background, so the sheet's gradient shows wherever the
        // display leaves pixels clear.
        cells.emplace_back(caption, paintComponent(display, pictureScale, juce::Colours::transparentBlack));
    }

    void save(const juce::String& name) const
    {
        // Every cell takes the size of the largest snapshot, plus 24 px of padding on each side
        // and a 28 px caption band. An 824 by 676 snapshot gives an 872 by 752 cell, so mixed
        // display sizes still line up.
        int cellW = 0;
        int cellH = 0;
        for (const auto& [caption, image] : cells)
        {
            cellW = std::max(cellW, image.getWidth() + 2 * pad);
            cellH = std::max(cellH, image.getHeight() + 2 * pad + captionHeight);
        }
        // Rounds up: six cells in three columns make two rows, and seven would make three.
        const int rows = (static_cast<int>(cells.size()) + columnCount - 1) / columnCount;
        juce::Image sheet(juce::Image::RGB, cellW * columnCount, cellH * rows, true);
        juce::Graphics g(sheet);
        // The gradient runs top to bottom over the whole sheet height, one background for all
        // cells.
        g.setGradientFill(juce::ColourGradient(toColour(palette.bgTop), 0.0f, 0.0f, toColour(palette.bgBottom), 0.0f,
                                               static_cast<float>(sheet.getHeight()), false));
        g.fillAll();
        for (size_t i = 0; i < cells.size(); ++i)
        {
            // Cells fill left to right, then wrap: in three columns, cell 4 sits in column 1 of
            // row 1.
            const int x = static_cast<int>(i) % columnCount * cellW;
            const int y = static_cast<int>(i) / columnCount * cellH;
            g.drawImageAt(cells[i].second, x + pad, y + pad);
            g.setColour(toColour(palette.textDim));
            g.setFont(font(22.0f, Face::Regular));
            // The caption band ends half the padding above the cell's bottom edge, and the text is
            // centred across the full cell width.
            g.drawText(cells[i].first,
                       juce::Rectangle<int>(x, y + cellH - captionHeight - pad / 2, cellW, captionHeight),
                       juce::Justification::centred, false);
        }
        savePicture(sheet, name, "editor-pictures");
    }

private:
    // Both sizes are in pixels of the already scaled snapshots, not in the displays' logical
    // units.
    static constexpr int pad = 24;
    static constexpr int captionHeight = 28;
    int columnCount;
    std::vector<std::pair<juce::String, juce::Image>> cells;
};

struct DisplayPictures : DisplayTest
{
    // Sets plain values, adds the display as it now paints, and puts the defaults back.
    void addWith(DisplaySheet& sheet, juce::Component& display, const juce::String& caption,
                 std::initializer_list<std::pair<const char*, float>> values)
    {
        // setPlain takes each value in the parameter's own units, such as hertz or milliseconds,
        // not the host's 0 to 1 range.
        for (const auto& [id, v] : values)
            fixture.setPlain(id, v);
        sheet.add(caption, display);
        // Only the named parameters are reset, so a press or drag done directly on a display
        // carries into later cells until those parameters are named again.
        for (const auto& [id, v] : values)
        {
            auto& p = fixture.parameter(id);
            p.setValueNotifyingHost(p.getDefaultValue());
        }
    }
};
} // namespace

TEST_F(DisplayPictures, Oscillators)
{
    OscDisplay osc1(tree(), theme, corvane::osc1ParamIds, 0);
    OscDisplay osc2(tree(), theme, corvane::osc2ParamIds, 1);
    osc1.setSize(412, 338);
    osc2.setSize(412, 338);
    // Three columns and six cells give a sheet two rows high.
    DisplaySheet sheet(3);
    addWith(sheet, osc1, "OSC 1 defaults", {});
    addWith(sheet, osc2, "OSC 2 defaults", {});
    // Values are plain, and the captions name the states they are meant to show.
    addWith(sheet, osc1, "pulse 5%, 8 voices, widest detune",
            { { "o1_wave", 1.0f }, { "o1_pw", 0.0f }, { "o1_uni", 8.0f }, { "o1_detune", 100.0f } });
    addWith(sheet, osc1, "triangle, level 0, -3 oct -12 st",
            { { "o1_wave", 2.0f }, { "o1_level", 0.0f }, { "o1_oct", -3.0f }, { "o1_semi", -12.0f } });
    addWith(
        sheet, osc2, "sine, 2 voices, +3 oct +12 st",
        { { "o2_wave", 3.0f }, { "o2_uni", 2.0f }, { "o2_detune", 50.0f }, { "o2_oct", 3.0f }, { "o2_semi", 12.0f } });
    addWith(sheet, osc2, "pulse 95%", { { "o2_pw", 1.0f } });
    sheet.save("display-oscillators");
}

TEST_F(DisplayPictures, LfoShapesAndRates)
{
    LfoDisplay lfo(tree(), theme);
    lfo.setSize(412, 338);
    DisplaySheet sheet(3);
    // Shapes 0 to 4 at the default rate, then three rate cases: eight cells in three rows.
    for (int shape = 0; shape < 5; ++shape)
        addWith(sheet, lfo, "shape " + juce::String(shape) + ", 5 Hz", { { "lfo_wave", static_cast<float>(shape) } });
    addWith(sheet, lfo, "0.02 Hz: 0.75 cycles", { { "lfo_rate", 0.02f } });
    addWith(sheet, lfo, "30 Hz square", { { "lfo_wave", 3.0f }, { "lfo_rate", 30.0f } });
    addWith(sheet, lfo, "30 Hz sample and hold", { { "lfo_wave", 4.0f }, { "lfo_rate", 30.0f } });
    sheet.save("display-lfo");
}

TEST_F(DisplayPictures, FilterTypesAndTheHandle)
{
    FilterDisplay filter(tree(), theme);
    filter.setSize(412, 338);
    // Four columns line up the four filter types: defaults in the first row, resonance 0.95 in the
    // second, then the extreme cases and the drag.
    DisplaySheet sheet(4);
    const char* names[] { "ladder", "low-pass 12", "band-pass", "high-pass" };
    for (int type = 0; type < 4; ++type)
        addWith(sheet, filter, juce::String(names[type]) + " at defaults", { { "f_type", static_cast<float>(type) } });
    for (int type = 0; type < 4; ++type)
        addWith(sheet, filter, juce::String(names[type]) + ", resonance 95%",
                { { "f_type", static_cast<float>(type) }, { "res", 0.95f } });
    addWith(sheet, filter, "ladder at 20 Hz, resonance 100%", { { "cutoff", 20.0f }, { "res", 1.0f } });
    addWith(sheet, filter, "high-pass at 20 kHz, resonance 0",
            { { "f_type", 3.0f }, { "cutoff", 20000.0f }, { "res", 0.0f } });
    // The press is still down when the sheet captures the filter, so that cell shows the display
    // mid-drag; the release comes after the capture.
    filter.mouseDown(mouseEvent(filter, { 200.0f, 120.0f }, leftButton()));
    sheet.add("dragging", filter);
    filter.mouseUp(mouseEvent(filter, { 200.0f, 120.0f }, juce::ModifierKeys()));
    // Names f_type, cutoff and res itself, so whatever the earlier press left in them is
    // overwritten before this cell and reset after it.
    addWith(sheet, filter, "low-pass 12 at 5 kHz, resonance 100%",
            { { "f_type", 1.0f }, { "cutoff", 5000.0f }, { "res", 1.0f } });
    sheet.save("display-filter");
}

TEST_F(DisplayPictures, EnvelopesAndTheirDots)
{
    EnvDisplay env(tree(), theme);
    env.setSize(412, 372);
    DisplaySheet sheet(3);
    addWith(sheet, env, "defaults", {});
    addWith(sheet, env, "long attack, short release",
            { { "aenv_a", 6000.0f }, { "aenv_r", 5.0f }, { "fenv_a", 10000.0f }, { "fenv_r", 2.0f } });
    addWith(sheet, env, "every time at its maximum, sustain 100% and 0%",
            { { "aenv_a", 10000.0f },
              { "aenv_d", 20000.0f },
              { "aenv_s", 1.0f },
              { "aenv_r", 20000.0f },
              { "fenv_a", 10000.0f },
              { "fenv_d", 20000.0f },
              { "fenv_s", 0.0f },
              { "fenv_r", 20000.0f } });
    addWith(sheet, env, "every time at its minimum",
            { { "aenv_a", 0.5f },
              { "aenv_d", 1.0f },
              { "aenv_r", 2.0f },
              { "fenv_a", 0.5f },
              { "fenv_d", 1.0f },
              { "fenv_r", 2.0f } });
    // Asked after the previous cell's reset, so the position comes from default values; {1, 1} is
    // the dot the caption calls the filter's decay dot.
    const auto decayDot = env.dotPosition({ 1, 1 });
    // Held across the capture, like the filter's dragging cell.
    env.mouseDown(mouseEvent(env, decayDot, leftButton()));
    sheet.add("dragging the filter's decay dot", env);
    env.mouseUp(mouseEvent(env, decayDot, juce::ModifierKeys()));
    sheet.save("display-envelopes");
}

TEST_F(DisplayPictures, Effects)
{
    FxDisplay fx(tree(), theme);
    fx.setSize(412, 372);
    DisplaySheet sheet(3);
    addWith(sheet, fx, "defaults", {});
    addWith(sheet, fx, "every effect at full mix", { { "ch_mix", 1.0f }, { "dl_mix", 1.0f }, { "rv_mix", 1.0f } });
    addWith(sheet, fx, "1.5 s echoes, 95% feedback, short reverb",
            { { "dl_time", 1500.0f }, { "dl_fb", 0.95f }, { "rv_decay", 0.3f }, { "dl_mix", 1.0f } });
    addWith(
        sheet, fx, "10 ms echoes, no feedback, deep fast chorus",
        { { "dl_time", 10.0f }, { "dl_fb", 0.0f }, { "rv_decay", 0.3f }, { "ch_depth", 1.0f }, { "ch_rate", 5.0f } });
    addWith(sheet, fx, "20 s reverb, full damping, no chorus depth",
            { { "rv_decay", 20.0f }, { "rv_damp", 1.0f }, { "ch_depth", 0.0f } });
    addWith(sheet, fx, "everything off", { { "ch_mix", 0.0f }, { "dl_mix", 0.0f }, { "rv_mix", 0.0f } });
    sheet.save("display-effects");
}
