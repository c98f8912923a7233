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
constexpr float pictureScale = 2.0f;

class DisplaySheet
{
public:
    explicit DisplaySheet(int columns) : columnCount(columns) {}

    void add(const juce::String& caption, juce::Component& display)
    {
        cells.emplace_back(caption, paintComponent(display, pictureScale, juce::Colours::transparentBlack));
    }

    void save(const juce::String& name) const
    {
        int cellW = 0;
        int cellH = 0;
        for (const auto& [caption, image] : cells)
        {
            cellW = std::max(cellW, image.getWidth() + 2 * pad);
            cellH = std::max(cellH, image.getHeight() + 2 * pad + captionHeight);
        }
        const int rows = (static_cast<int>(cells.size()) + columnCount - 1) / columnCount;
        juce::Image sheet(juce::Image::RGB, cellW * columnCount, cellH * rows, true);
        juce::Graphics g(sheet);
        g.setGradientFill(juce::ColourGradient(toColour(palette.bgTop), 0.0f, 0.0f, toColour(palette.bgBottom), 0.0f,
                                               static_cast<float>(sheet.getHeight()), false));
        g.fillAll();
        for (size_t i = 0; i < cells.size(); ++i)
        {
            const int x = static_cast<int>(i) % columnCount * cellW;
            const int y = static_cast<int>(i) / columnCount * cellH;
            g.drawImageAt(cells[i].second, x + pad, y + pad);
            g.setColour(toColour(palette.textDim));
            g.setFont(font(22.0f, Face::Regular));
            g.drawText(cells[i].first,
                       juce::Rectangle<int>(x, y + cellH - captionHeight - pad / 2, cellW, captionHeight),
                       juce::Justification::centred, false);
        }
        savePicture(sheet, name, "editor-pictures");
    }

private:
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
        for (const auto& [id, v] : values)
            fixture.setPlain(id, v);
        sheet.add(caption, display);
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
    DisplaySheet sheet(3);
    addWith(sheet, osc1, "OSC 1 defaults", {});
    addWith(sheet, osc2, "OSC 2 defaults", {});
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
    for (int shape = 0; shape < 5; ++shape)
        addWith(sheet, lfo, "shape " + juce::String(shape) + ", 5 Hz", { { "lfo_wave", static_cast<float>(shape) } });
    addWith(sheet, lfo, "0.02 Hz: 0.75 cycles", { { "lfo_rate", 0.02f } });
    addWith(sheet, lfo, "30 Hz square", { { "lfo_wave", 3.0f }, { "lfo_rate", 30.0f } });
    addWith(sheet, lfo, "30 Hz sample and hold", { { "lfo_wave", 4.0f }, { "lfo_rate", 30.0f } });
    sheet.save("display-lfo");
}
