#include "tests/host/EditorControls.h"
#include "tests/host/ScreenPointer.h"
#include "tests/host/Vst3ShownEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

// The host gestures a user's mouse on the editor gives a VST3 host: the pointer is the X
// server's, the gestures the begin, perform and end edits JUCE's hosting passes on.

using corvane::testing::CanvasPoint;
using corvane::testing::count;
using corvane::testing::pump;
using corvane::testing::ScreenPointer;
using corvane::testing::ShownEditor;

namespace
{
// What the host has been told, per parameter index: "b" begin, "s" value, "e" end.
struct HostGestures : juce::AudioProcessorListener
{
    std::map<int, std::string> seen;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override { seen[index] += 's'; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override { seen[index] += 'b'; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { seen[index] += 'e'; }
};

// The index a VST3 host gives the parameter: it sees it under its ID's hash, top bit cleared.
int indexOf(juce::AudioPluginInstance& plugin, const char* id)
{
    const juce::String hostId(juce::String(id).hashCode() & 0x7fffffff);
    for (auto* p : plugin.getParameters())
        if (dynamic_cast<juce::HostedAudioProcessorParameter&>(*p).getParameterID() == hostId)
            return p->getParameterIndex();
    return -1;
}

// Runs the message loop until the condition holds, for at most two seconds.
void pumpUntil(const std::function<bool()>& done)
{
    for (int waited = 0; waited < 2000 && !done(); waited += 20)
        pump(20);
}

class Vst3EditorGestures : public corvane::testing::Vst3EditorFixture
{
protected:
    ScreenPointer pointer;
    HostGestures host;

    void SetUp() override
    {
        Vst3EditorFixture::SetUp();
        ASSERT_TRUE(pointer.connected()) << "needs the XTEST extension";
    }

    void moveTo(const ShownEditor& shown, CanvasPoint p) { pointer.moveTo(shown.window(), p.x, p.y); }
    void click(const ShownEditor& shown, CanvasPoint p) { pointer.click(shown.window(), p.x, p.y); }
};
} // namespace

TEST_F(Vst3EditorGestures, ClosingTheEditorWhileAControlIsHeldEndsEveryGestureItBegan)
{
    // One instance throughout, as a user reopens the editor: what one closing leaves behind
    // must not take the next editor's first press.
    auto plugin = instantiate();
    ASSERT_NE(plugin, nullptr);
    plugin->addListener(&host);
    for (const auto& control : corvane::testing::heldControls())
    {
        SCOPED_TRACE(control.name);
        std::optional<ShownEditor> shown;
        shown.emplace(*plugin);
        ASSERT_NE(shown->editor, nullptr);
        ASSERT_TRUE(shown->painted(screen));
        click(*shown, corvane::testing::tileCentre(control.page));
        pump(100);
        host.seen.clear();

        moveTo(*shown, control.at);
        pointer.press();
        const int first = indexOf(*plugin, control.parameters.front());
        pumpUntil([&] { return count(host.seen[first], 'b') > 0; });
        moveTo(*shown, { control.at.x + 3, control.at.y - 6 });
        pump(100);
        shown.reset(); // the host closes the editor under the user's hand
        pointer.release();
        pump(50);

        for (const char* id : control.parameters)
            EXPECT_EQ(count(host.seen[indexOf(*plugin, id)], 'b'), 1) << id << ": the press began one gesture";
        for (const auto& [index, kinds] : host.seen)
            EXPECT_EQ(count(kinds, 'b'), count(kinds, 'e')) << "parameter " << index << " saw " << kinds;
    }
    plugin->removeListener(&host);
}

TEST_F(Vst3EditorGestures, ADoubleClickOnAKnobSetsTheDefaultInsideTheGestureOfItsSecondPress)
{
    auto plugin = instantiate();
    ASSERT_NE(plugin, nullptr);
    auto* cutoff = plugin->getParameters()[indexOf(*plugin, "cutoff")];
    cutoff->setValue(0.9f);
    ShownEditor shown(*plugin);
    ASSERT_TRUE(shown.painted(screen));

    plugin->addListener(&host);
    click(shown, corvane::testing::cutoffKnob);
    click(shown, corvane::testing::cutoffKnob);
    auto& kinds = host.seen[cutoff->getParameterIndex()];
    pumpUntil([&] { return count(kinds, 'e') == 2; });
    pump(100);
    plugin->removeListener(&host);
    EXPECT_EQ(kinds, "bebse");
    EXPECT_EQ(host.seen.size(), 1u) << "only the cutoff";
    EXPECT_NEAR(cutoff->getValue(), cutoff->getDefaultValue(), 1e-6f);
}
