#include "tests/host/EditorControls.h"
#include "tests/host/ScreenPointer.h"
#include "tests/host/ScreenWatch.h"
#include "tests/host/clap/ClapHostWindow.h"
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The host gestures a user's mouse on the embedded editor gives a CLAP host: the pointer is the
// X server's, the gestures the plug-in's output events.

using namespace corvane::clap;
using namespace corvane::clap::testing;
using corvane::testing::CanvasPoint;
using corvane::testing::count;
using corvane::testing::ScreenPointer;
using corvane::testing::ScreenWatch;

namespace
{
class ClapEditorGestures : public ::testing::Test
{
protected:
    HostWindow window;
    ScreenWatch screen;
    ScreenPointer pointer;
    std::unique_ptr<PluginInstance> instance = std::make_unique<PluginInstance>(loadedModule());
    // What the host has been told, per parameter: "b" begin, "s" value, "e" end.
    std::map<clap_id, std::string> seen;

    void SetUp() override
    {
        ASSERT_NE(window.display, nullptr) << "needs an X display";
        ASSERT_TRUE(screen.connected()) << "needs the damage extension";
        ASSERT_TRUE(pointer.connected()) << "needs the XTEST extension";
    }

    const clap_plugin_gui_t& gui() const { return *extension<clap_plugin_gui_t>(instance->get(), CLAP_EXT_GUI); }

    // Runs the host's loop, flushing the plug-in's parameters whenever it asks, as a host does.
    void pump(int milliseconds)
    {
        instance->host().pumpUntil(
            [this] {
                flush();
                return false;
            },
            milliseconds);
    }
    // The same until the condition holds, for at most two seconds.
    void pumpUntil(const std::function<bool()>& done)
    {
        instance->host().pumpUntil(
            [&] {
                flush();
                return done();
            },
            2000);
    }

    void flush()
    {
        OutputEvents out;
        instance->params().flush(instance->get(), InputEvents().list(), out.list());
        for (const auto& event : out.received())
            if (event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN)
                seen[event.id] += 'b';
            else if (event.type == CLAP_EVENT_PARAM_GESTURE_END)
                seen[event.id] += 'e';
            else if (event.type == CLAP_EVENT_PARAM_VALUE)
                seen[event.id] += 's';
    }

    // The editor embedded in the host window and painted.
    void open()
    {
        ASSERT_TRUE(gui().create(instance->get(), CLAP_WINDOW_API_X11, false));
        clap_window_t parent {};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window.window;
        ASSERT_TRUE(gui().set_parent(instance->get(), &parent));
        ASSERT_TRUE(gui().show(instance->get()));
        ASSERT_TRUE(screen.waitUntilPainted(window.window, 900, 560, [this](int ms) { pump(ms); }));
    }

    void close()
    {
        gui().destroy(instance->get());
        pump(50);
    }

    void moveTo(CanvasPoint p) { pointer.moveTo(window.window, p.x, p.y); }
    void click(CanvasPoint p) { pointer.click(window.window, p.x, p.y); }
};
} // namespace

TEST_F(ClapEditorGestures, ClosingTheEditorWhileAControlIsHeldEndsEveryGestureItBegan)
{
    // One instance throughout, as a user reopens the editor: what one closing leaves behind
    // must not take the next editor's first press.
    for (const auto& control : corvane::testing::heldControls())
    {
        SCOPED_TRACE(control.name);
        open();
        click(corvane::testing::tileCentre(control.page));
        pump(100);
        seen.clear();

        moveTo(control.at);
        pointer.press();
        const auto first = parameterHash(control.parameters.front());
        pumpUntil([&] { return count(seen[first], 'b') > 0; });
        moveTo({ control.at.x + 3, control.at.y - 6 });
        pump(100);
        close(); // the host closes the editor under the user's hand
        pointer.release();
        pump(50);

        for (const char* id : control.parameters)
            EXPECT_EQ(count(seen[parameterHash(id)], 'b'), 1) << id << ": the press began one gesture";
        for (const auto& [id, kinds] : seen)
            EXPECT_EQ(count(kinds, 'b'), count(kinds, 'e')) << "parameter " << id << " saw " << kinds;
    }
}

TEST_F(ClapEditorGestures, ADoubleClickOnAKnobSetsTheDefaultInsideTheGestureOfItsSecondPress)
{
    const auto cutoff = parameterHash("cutoff");
    InputEvents in;
    in.paramValue(0, cutoff, 5000.0);
    OutputEvents out;
    instance->params().flush(instance->get(), in.list(), out.list());
    open();
    pump(100);
    seen.clear();

    click(corvane::testing::cutoffKnob);
    click(corvane::testing::cutoffKnob);
    pumpUntil([&] { return count(seen[cutoff], 'e') == 2; });
    pump(100);
    EXPECT_EQ(seen[cutoff], "bebse");
    EXPECT_EQ(seen.size(), 1u) << "only the cutoff";
    EXPECT_NEAR(instance->value(cutoff), 1800.0, 0.01);
    close();
}
