/*
 * Checks that each display type stays in step with the knobs that share its parameters. Knob
 * changes must reach the display as one deferred repaint, and presses on a display must move the
 * knobs. syncCases pairs a display factory with one parameter from its page, and with whether the
 * display should take clicks itself. The first two tests run every case.
 */
#include "gui/displays/EnvDisplay.h"
#include "gui/displays/FilterDisplay.h"
#include "gui/displays/FxDisplay.h"
#include "gui/displays/LfoDisplay.h"
#include "gui/displays/OscDisplay.h"
#include "gui/widgets/Knob.h"
#include "tests/gui/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane::gui;
using namespace corvane::gui::testing;
using corvane::testing::pumpMessages;

// A display and the knobs on its page always agree.
namespace
{
using Factory = std::function<std::unique_ptr<ParamView>(juce::AudioProcessorValueTreeState&, const ThemeSource&)>;

// Builds a factory for displays whose constructor takes only the tree and the theme; the
// oscillator cases need parameter ids and an index, so they use their own lambdas.
template <typename Display>
Factory make()
{
    return [](auto& tree, auto& theme) { return std::make_unique<Display>(tree, theme); };
}

// The cases named "not drawn" still expect exactly one repaint after a knob drag, like the others.
struct SyncCase
{
    const char* name;
    Factory make;
    const char* knobId;
    bool takesClicks;
};

const SyncCase syncCases[] {
    { "oscillator 1 level",
      [](auto& t, auto& th) { return std::make_unique<OscDisplay>(t, th, corvane::osc1ParamIds, 0); }, "o1_level",
      false },
    { "oscillator 2 spread, not drawn",
      [](auto& t, auto& th) { return std::make_unique<OscDisplay>(t, th, corvane::osc2ParamIds, 1); }, "o2_spread",
      false },
    { "LFO rate", make<LfoDisplay>(), "lfo_rate", false },
    { "LFO retrigger, not drawn", make<LfoDisplay>(), "lfo_retrig", false },
    { "filter cutoff", make<FilterDisplay>(), "cutoff", true },
    { "filter drive, not drawn", make<FilterDisplay>(), "drive", true },
    { "filter envelope sustain", make<EnvDisplay>(), "fenv_s", true },
    { "amplifier release", make<EnvDisplay>(), "aenv_r", true },
    { "delay feedback", make<FxDisplay>(), "dl_fb", false },
    { "reverb size, not drawn", make<FxDisplay>(), "rv_size", false },
};
} // namespace

// A knob on the same page drags its parameter through many values: the display paints once, later.
TEST_F(DisplayTest, AKnobDragRepaintsTheDisplayOnceAsynchronously)
{
    for (const auto& c : syncCases)
    {
        SCOPED_TRACE(c.name);
        auto display = c.make(tree(), theme);
        display->setSize(412, 372);
        Knob knob(fixture.parameter(c.knobId), theme, Role::Osc, "");
        knob.setSize(62, 79);
        // Starts at the top of the range and pumps messages before the counter is attached, so the
        // count below covers only the drag.
        fixture.parameter(c.knobId).setValueNotifyingHost(1.0f);
        pumpMessages();
        auto& repaints = countRepaints(*display);

        // Presses at the knob's top centre and drags down to 300 px in 5 px steps, sixty drag
        // events, which the assertion confirms is enough to reach 0.
        knob.mouseDown(mouseEvent(knob, { 31.0f, 0.0f }, leftButton()));
        for (float y = 5.0f; y <= 300.0f; y += 5.0f)
            knob.mouseDrag(mouseEvent(knob, { 31.0f, y }, leftButton()));
        knob.mouseUp(mouseEvent(knob, { 31.0f, 300.0f }, juce::ModifierKeys()));
        ASSERT_EQ(fixture.parameter(c.knobId).getValue(), 0.0f);
        // No repaint may happen during the drag itself; the sixty value changes must collapse into
        // one repaint, delivered only when messages are pumped.
        EXPECT_EQ(repaints.count, 0);
        pumpMessages();
        EXPECT_EQ(repaints.count, 1);
    }
}

TEST_F(DisplayTest, OnlyTheFilterAndEnvelopeDisplaysTakeClicks)
{
    for (const auto& c : syncCases)
    {
        SCOPED_TRACE(c.name);
        auto display = c.make(tree(), theme);
        bool self = false;
        bool children = false;
        // Only the flag for the display itself is compared; children is read but not checked.
        display->getInterceptsMouseClicks(self, children);
        EXPECT_EQ(self, c.takesClicks);
    }
}

// Dragging on a display moves the knobs of the same parameters at once.
TEST_F(DisplayTest, KnobsFollowADisplayDrag)
{
    FilterDisplay filter(tree(), theme);
    filter.setSize(412, 338);
    EnvDisplay envelopes(tree(), theme);
    envelopes.setSize(412, 372);
    Knob cutoff(fixture.parameter("cutoff"), theme, Role::Filter, "");
    Knob resonance(fixture.parameter("res"), theme, Role::Filter, "");
    Knob sustain(fixture.parameter("aenv_s"), theme, Role::Env, "");
    auto& cutoffRepaints = countRepaints(cutoff);
    auto& resonanceRepaints = countRepaints(resonance);
    auto& sustainRepaints = countRepaints(sustain);

    // A press and release at one point, with no drag, must make both the cutoff and resonance
    // knobs repaint, counted without pumping messages.
    press(filter, { 300.0f, 100.0f });
    release(filter, { 300.0f, 100.0f });
    EXPECT_GE(cutoffRepaints.count, 1);
    EXPECT_GE(resonanceRepaints.count, 1);

    // {0, 1} is taken as the decay dot whose vertical drag sets the amplifier sustain; 40 px down
    // must bring aenv_s below 0.75.
    const auto decayDot = envelopes.dotPosition({ 0, 1 });
    press(envelopes, decayDot);
    dragTo(envelopes, decayDot.translated(0.0f, 40.0f));
    release(envelopes, decayDot.translated(0.0f, 40.0f));
    EXPECT_GE(sustainRepaints.count, 1);
    EXPECT_LT(fixture.plain("aenv_s"), 0.75f);
}
