/*
 * Tests that the toggle chip sends one full host gesture per left press, flipping its boolean
 * parameter, and lights its indicator while the stored value reads as on.
 */
#include "gui/widgets/ToggleChip.h"
#include "gui/look/ThemePainting.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane::gui;
using namespace corvane::gui::testing;

namespace
{
using Chip = WidgetTest;
} // namespace

TEST_F(Chip, FlipsItsSwitchOncePerPressAndLightsWhenOn)
{
    auto& retrig = fixture.typed<juce::AudioParameterBool>("lfo_retrig");
    ToggleChip chip(retrig, theme, Role::Lfo, "RETRIG");
    chip.setSize(80, 26);
    const auto lit = toColour(lighten(accentColour(Role::Lfo), 0.4f));
    const juce::Colour unlit { 0xff161a1e };

    // Stored values from 0.5 up read as on, so 0.5 lights the chip and a press sends 0, while 0.49
    // stays dark and a press sends 1.
    const struct
    {
        float stored;
        bool lit;
        float sent;
    } cases[] { { 1.0f, true, 0.0f }, { 0.0f, false, 1.0f }, { 0.5f, true, 0.0f }, { 0.49f, false, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        retrig.setValueNotifyingHost(c.stored);
        EXPECT_TRUE(coloursNear(paintComponent(chip).getPixelAt(8, 12), c.lit ? lit : unlit));
        log.clear();
        click(chip, 40.0f);
        EXPECT_EQ(log.kinds(), "bse");
        EXPECT_FLOAT_EQ(static_cast<juce::AudioProcessorParameter&>(retrig).getValue(), c.sent);
    }

    // A double-click is two presses: it flips twice and leaves the switch as it was.
    retrig.setValueNotifyingHost(1.0f);
    log.clear();
    click(chip, 40.0f);
    // The second press carries a click count of 2, and the explicit double-click call must add no
    // gesture, so the log holds exactly two and the value returns to on.
    click(chip, 40.0f, leftButton(), 2);
    chip.mouseDoubleClick(mouseEvent(chip, { 40.0f, 13.0f }, leftButton(), 2));
    EXPECT_EQ(log.kinds(), "bsebse");
    EXPECT_TRUE(retrig.get());

    log.clear();
    click(chip, 40.0f, rightButton());
    EXPECT_EQ(log.kinds(), "");
}
