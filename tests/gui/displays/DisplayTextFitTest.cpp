#include "gui/displays/EnvDisplay.h"
#include "gui/displays/FilterDisplay.h"
#include "gui/displays/FxDisplay.h"
#include "gui/displays/LfoDisplay.h"
#include "gui/displays/OscDisplay.h"
#include "gui/look/Typefaces.h"

#include <gtest/gtest.h>

using namespace corvane::gui;

// The longest texts each display can show fit their boxes on the page, and a header's title and
// value never run into each other.
TEST(DisplayTexts, LongestTextsFitTheirBoxes)
{
    constexpr float width = 412.0f;
    const struct
    {
        juce::String title, value;
    } headers[] {
        { oscTitle(1, 2), oscValueText(-3, -12, 8) },
        { filterTitle(0), filterValueText(19999.0f, 1.0f) },
        { filterTitle(0), filterValueText(999.9f, 1.0f) },
        { lfoTitle(4), lfoValueText(30.0f) },
        { "ENVELOPES", "drag the dots" },
        { "EFFECTS", fxValueText(8.0f) },
    };
    for (const auto& h : headers)
    {
        SCOPED_TRACE(h.title + " | " + h.value);
        const float titleWidth = textWidth(font(10.5f, Face::Bold), h.title);
        const float valueWidth = textWidth(font(10.5f, Face::SemiBold), h.value);
        EXPECT_LE(titleWidth, 0.6f * width);
        EXPECT_LE(valueWidth, 0.6f * width - 14.0f);
        EXPECT_LE(titleWidth + valueWidth + 12.0f, width - 28.0f) << "at least 12 px between them";
    }

    // An envelope panel is 180 wide: its label on the left, its times right-aligned in the last 70%.
    constexpr float panelWidth = 180.0f;
    const float times = textWidth(font(9.0f, Face::Regular), envTimesText(10000.0f, 20000.0f, 1.0f, 20000.0f));
    EXPECT_LE(times, 0.7f * panelWidth);
    EXPECT_LE(textWidth(font(9.5f, Face::Bold), "FILTER") + 8.0f, panelWidth - times);

    const struct
    {
        const char* text;
        float size;
        int face;
        float box;
    } labels[] {
        { "10k", 9.0f, Face::Regular, 30.0f },     { "L  ECHOES", 9.0f, Face::Bold, 120.0f },
        { "R  ECHOES", 9.0f, Face::Bold, 120.0f }, { "REVERB TAIL", 9.0f, Face::Bold, 120.0f },
        { "CHORUS", 9.0f, Face::Bold, 80.0f },
    };
    for (const auto& l : labels)
        EXPECT_LE(textWidth(font(l.size, l.face), l.text), l.box) << l.text;
}
