/*
 * Builds the nine perform-strip knobs on a plain component, lays them out across an 868-pixel
 * width, and checks each knob's parameter, role, label, value display, parent and bounds against a
 * table, plus where the row ends.
 */
#include "gui/pages/PerformStrip.h"

#include "gui/look/Typefaces.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

TEST(PerformStrip, NineValueKnobsSpreadFromX110ToTwelvePixelsShortOfTheEdge)
{
    ProcessorFixture fixture;
    const auto faces = getFaces();
    ThemeSource theme;
    juce::Component strip;
    const auto knobs = createPerformKnobs(fixture->parameters, theme, strip);
    // With width 868 the last knob ends at 856, so left edges run from 110 to 856 - 62 = 794, a
    // span of 684 over eight gaps of 85.5; the table lists 195.5 as 196 and 366.5 as 366.
    layoutPerformKnobs(knobs, 868);

    const struct
    {
        const char* id;
        Role role;
        const char* label;
        int x;
    } expected[] {
        { "o1_detune", Role::Osc, "DETUNE", 110 },  { "sub", Role::Osc, "SUB", 196 },
        { "cutoff", Role::Filter, "CUTOFF", 281 },  { "res", Role::Filter, "RES", 366 },
        { "aenv_a", Role::Env, "ATTACK", 452 },     { "aenv_r", Role::Env, "RELEASE", 538 },
        { "lfo_rate", Role::Lfo, "LFO RATE", 623 }, { "rv_mix", Role::Fx, "REVERB", 708 },
        { "master", Role::Perform, "VOLUME", 794 },
    };
    ASSERT_EQ(knobs.size(), std::size(expected));
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(knobs[i]->getParameter().getParameterID(), expected[i].id);
        EXPECT_EQ(knobs[i]->getRole(), expected[i].role);
        EXPECT_EQ(knobs[i]->getLabel(), expected[i].label);
        EXPECT_TRUE(knobs[i]->showValue);
        EXPECT_TRUE(knobs[i]->isVisible());
        EXPECT_EQ(knobs[i]->getParentComponent(), &strip);
        // Every knob sits at y 9 with a 62 x 79 size; only x varies along the strip.
        EXPECT_EQ(knobs[i]->getBounds(), juce::Rectangle<int>(expected[i].x, 9, 62, 79));
    }
    EXPECT_EQ(knobs.back()->getRight(), 868 - 12);
}
