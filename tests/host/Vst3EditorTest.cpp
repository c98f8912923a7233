/*
 * Checks the plug-in's editor as a VST3 host shows it on the test's X display. Each test gets an
 * instance from the fixture, opens it in a ShownEditor and waits until the window is painted
 * before acting on it. Sizes are checked on the editor itself, and the scale against the uiScale
 * the plug-in writes into its own state. The idle and automation tests count paints with the
 * fixture's ScreenWatch, so each one settles the window first.
 */
#include "tests/host/Vst3ShownEditor.h"

#include <gtest/gtest.h>

#include <thread>

// The designed editor as a VST3 host shows it: JUCE's own hosting embeds it in a desktop window
// on the test's X display.

using corvane::testing::pluginsOwnState;
using corvane::testing::pump;
using corvane::testing::ShownEditor;

namespace
{
constexpr int cutoffIndex = 21;

// The uiScale the plug-in keeps in its state, read from the state a VST3 host saves.
double storedScale(juce::AudioPluginInstance& plugin)
{
    const auto state = pluginsOwnState(plugin);
    // Gives -1.0 when the state can't be read or has no uiScale, so a missing value fails
    // EXPECT_NEAR against every positive scale.
    return state == nullptr ? -1.0 : state->getDoubleAttribute("uiScale", -1.0);
}

class Vst3Editor : public corvane::testing::Vst3EditorFixture
{
};
} // namespace

TEST_F(Vst3Editor, OpensAt900By560AndReopensAtTheScaleItsStateHolds)
{
    const struct
    {
        int width, height;
        double scale;
    } cases[] { { 1350, 840, 1.5 }, { 1170, 728, 1.3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        auto plugin = instantiate();
        ASSERT_NE(plugin, nullptr);
        // Declared outside the inner scope so the saved state outlives the first editor, which the
        // ShownEditor destructor tears down before the restore.
        juce::MemoryBlock saved;
        {
            ShownEditor shown(*plugin);
            ASSERT_NE(shown.editor, nullptr);
            EXPECT_EQ(shown.openedSize, juce::Rectangle<int>(0, 0, 900, 560));
            ASSERT_TRUE(shown.painted(screen));
            EXPECT_EQ(shown.editor->getBounds().withPosition(0, 0), juce::Rectangle<int>(0, 0, 900, 560));

            shown.editor->setSize(c.width, c.height);
            pump(100);
            EXPECT_EQ(shown.editor->getWidth(), c.width);
            EXPECT_EQ(shown.editor->getHeight(), c.height);
            // Each case keeps the 900 by 560 shape, so the scale is width over 900: 1350 / 900 =
            // 1.5 and 1170 / 900 = 1.3, with the heights 840 and 728 matching over 560.
            EXPECT_NEAR(storedScale(*plugin), c.scale, 1e-6);
            plugin->getStateInformation(saved);
        }

        auto restored = instantiate();
        ASSERT_NE(restored, nullptr);
        // The state is restored before any editor exists, so the editor has to read the scale from
        // the state when it is created.
        restored->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        ShownEditor reopened(*restored);
        ASSERT_NE(reopened.editor, nullptr);
        // A restored scale of 1.5 gives 900 × 1.5 by 560 × 1.5, which is 1350 by 840.
        EXPECT_EQ(reopened.openedSize, juce::Rectangle<int>(0, 0, c.width, c.height));
        EXPECT_TRUE(reopened.painted(screen));
    }
}

TEST_F(Vst3Editor, AHostResizeKeepsTheLimitsAndTheAspectRatio)
{
    auto plugin = instantiate();
    ASSERT_NE(plugin, nullptr);
    ShownEditor shown(*plugin);
    ASSERT_TRUE(shown.painted(screen));
    const struct
    {
        int width, height, expectedWidth, expectedHeight;
        double scale;
    } cases[] {
        { 500, 300, 675, 420, 0.75 }, { 3000, 2000, 1800, 1120, 2.0 }, { 1800, 1120, 1800, 1120, 2.0 },
        { 675, 420, 675, 420, 0.75 }, { 1350, 840, 1350, 840, 1.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        // The cases run in order on one editor and bound the scale. Asking for 500 by 300 gives
        // 675 by 420 (0.75 × 900 by 0.75 × 560), and asking for 3000 by 2000 gives 1800 by 1120
        // (2.0). Sizes already at a limit are kept.
        shown.editor->setSize(c.width, c.height);
        pump(50);
        EXPECT_EQ(shown.editor->getWidth(), c.expectedWidth);
        EXPECT_EQ(shown.editor->getHeight(), c.expectedHeight);
        EXPECT_NEAR(storedScale(*plugin), c.scale, 1e-6);
    }
    // A square request is off the aspect ratio, so the editor must reshape it. The 0.01 tolerance
    // leaves room for whole-pixel rounding around 900 / 560 ≈ 1.607.
    shown.editor->setSize(1000, 1000);
    pump(50);
    EXPECT_NEAR(static_cast<double>(shown.editor->getWidth()) / shown.editor->getHeight(), 900.0 / 560.0, 0.01);
}

TEST_F(Vst3Editor, AnIdleOpenEditorPaintsNothing)
{
    auto plugin = instantiate();
    ASSERT_NE(plugin, nullptr);
    ShownEditor shown(*plugin);
    ASSERT_TRUE(shown.painted(screen));
    // Settling lets the opening paints finish first, so the paints counted after the one-second
    // pump come only from the idle period.
    shown.settle(screen);
    pump(1000);
    EXPECT_EQ(screen.takePaints(), 0) << "no timer repaints while nothing changes";
}

TEST_F(Vst3Editor, CutoffAutomatedEveryBlockFromTheAudioThreadRefreshesTheFilterTileAFewTimes)
{
    constexpr int block = 32;
    // A 32-sample block means 3000 blocks are 96000 samples, which is two seconds at 48 kHz.
    auto plugin = instantiate(48000.0, block);
    ASSERT_NE(plugin, nullptr);
    ShownEditor shown(*plugin);
    ASSERT_TRUE(shown.painted(screen));
    shown.settle(screen);
    // The FILTER tile's subtitle: "LP 24  ·  1.8 kHz" at first.
    const auto subtitle = [&] { return screen.pixels(shown.window(), 44, 221, 88, 25); };
    const auto before = subtitle();
    ASSERT_FALSE(before.empty());

    auto* cutoff = plugin->getParameters()[cutoffIndex];
    ASSERT_EQ(cutoff->getName(64), "Cutoff");
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, block);
        juce::MidiBuffer midi;
        for (int b = 0; b < 3000; ++b) // two seconds at 48 kHz
        {
            // The value cycles from 0.2 (b = 0) to 0.695 (b = 99) in steps of 0.005, so nearly
            // every block changes the cutoff.
            cutoff->setValue(static_cast<float>(b % 100) / 100.0f * 0.5f + 0.2f);
            plugin->processBlock(buffer, midi);
        }
    });
    audio.join();
    EXPECT_EQ(screen.takePaints(), 0) << "nothing is painted until the message loop runs";

    pump(500);
    const int paints = screen.takePaints();
    EXPECT_GT(paints, 0);
    // All 3000 changes must coalesce into at most five refreshes during the half-second pump.
    EXPECT_LE(paints, 5) << "any number of changes gives a handful of refreshes";
    EXPECT_NE(subtitle(), before) << "the subtitle shows the new cutoff";
}
