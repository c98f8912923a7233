#include "gui/displays/LfoDisplay.h"
#include "gui/displays/OscDisplay.h"
#include "gui/widgets/Knob.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
struct SyncCase
{
    const char* name;
    std::function<std::unique_ptr<ParamView>(juce::AudioProcessorValueTreeState&, const ThemeSource&)> make;
    const char* knobId;
};

const SyncCase syncCases[] {
    { "oscillator 1 level",
      [](auto& t, auto& th) { return std::make_unique<OscDisplay>(t, th, corvane::osc1ParamIds, 0); }, "o1_level" },
    { "oscillator 2 spread, not drawn",
      [](auto& t, auto& th) { return std::make_unique<OscDisplay>(t, th, corvane::osc2ParamIds, 1); }, "o2_spread" },
    { "LFO rate", [](auto& t, auto& th) { return std::make_unique<LfoDisplay>(t, th); }, "lfo_rate" },
    { "LFO retrigger, not drawn", [](auto& t, auto& th) { return std::make_unique<LfoDisplay>(t, th); }, "lfo_retrig" },
};
} // namespace

// A knob on the same page drags its parameter through many values: the display paints once, later.
TEST_F(DisplayTest, AKnobDragRepaintsTheDisplayOnceAsynchronously)
{
    for (const auto& c : syncCases)
    {
        SCOPED_TRACE(c.name);
        auto display = c.make(tree(), theme);
        display->setSize(412, 338);
        Knob knob(fixture.parameter(c.knobId), theme, Role::Osc, "");
        knob.setSize(62, 79);
        fixture.parameter(c.knobId).setValueNotifyingHost(1.0f);
        pump();
        auto& repaints = countRepaints(*display);

        knob.mouseDown(mouseEvent(knob, { 31.0f, 0.0f }, leftButton()));
        for (float y = 5.0f; y <= 300.0f; y += 5.0f)
            knob.mouseDrag(mouseEvent(knob, { 31.0f, y }, leftButton()));
        knob.mouseUp(mouseEvent(knob, { 31.0f, 300.0f }, juce::ModifierKeys()));
        ASSERT_EQ(fixture.parameter(c.knobId).getValue(), 0.0f);
        EXPECT_EQ(repaints.count, 0);
        pump();
        EXPECT_EQ(repaints.count, 1);
    }
}
