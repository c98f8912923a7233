#include "tests/host/EditorControls.h"
#include "tests/host/ScreenPointer.h"
#include "tests/host/ScreenWatch.h"
#include "tests/host/clap/ClapHostWindow.h"
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    // And everything in the order it came.
    std::vector<OutputEvents::Event> told;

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
        told.insert(told.end(), out.received().begin(), out.received().end());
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

    // What the host was told, in order, as "b cutoff", "s cutoff", "e cutoff"; parameters not
    // named show as "other".
    std::vector<std::string> toldAbout(const std::vector<const char*>& ids) const
    {
        std::vector<std::string> lines;
        for (const auto& event : told)
        {
            std::string line = event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? "b "
                             : event.type == CLAP_EVENT_PARAM_GESTURE_END   ? "e "
                                                                            : "s ";
            const auto named = std::find_if(ids.begin(), ids.end(),
                                            [&](const char* id) { return parameterHash(id) == event.id; });
            lines.push_back(line + (named != ids.end() ? *named : "other"));
        }
        return lines;
    }

    // The last value the host was told for the parameter.
    double lastValue(const char* id) const
    {
        for (auto it = told.rbegin(); it != told.rend(); ++it)
            if (it->type == CLAP_EVENT_PARAM_VALUE && it->id == parameterHash(id))
                return it->value;
        return -1.0;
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

TEST_F(ClapEditorGestures, ADoubleClickOnTheFilterHandleOrAnEnvelopeDotResetsEachParameterInAGestureOfItsOwn)
{
    // Half sustain puts the amplifier's decay dot 51 px into the envelope display and half way
    // down its 306 px level range.
    InputEvents in;
    in.paramValue(0, parameterHash("aenv_s"), 0.5);
    OutputEvents out;
    instance->params().flush(instance->get(), in.list(), out.list());

    const struct
    {
        const char* name;
        int page;
        CanvasPoint at;
        std::pair<const char*, double> first, second; // the parameters and their defaults
        std::vector<std::string> click;
    } cases[] {
        // A press anywhere on the filter display moves the handle to the pointer.
        { "filter handle",
          2,
          { 348, 264 },
          { "cutoff", 1800.0 },
          { "res", 0.25 },
          { "b cutoff", "b res", "s cutoff", "s res", "e cutoff", "e res" } },
        // A press on a dot only takes it.
        { "envelope dot",
          3,
          { 199, 269 },
          { "aenv_d", 600.0 },
          { "aenv_s", 0.75 },
          { "b aenv_d", "b aenv_s", "e aenv_d", "e aenv_s" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        open();
        click(corvane::testing::tileCentre(c.page));
        pump(100);
        seen.clear();
        told.clear();

        click(c.at);
        click(c.at);
        pumpUntil([&] { return count(seen[parameterHash(c.second.first)], 'e') == 3; });
        pump(100);
        close();

        // Both clicks are edits of their own; the double-click comes after the second release,
        // so each parameter's reset is a begin, its default and an end.
        auto expected = c.click;
        expected.insert(expected.end(), c.click.begin(), c.click.end());
        for (const auto& [id, defaultValue] : { c.first, c.second })
        {
            for (const char* kind : { "b ", "s ", "e " })
                expected.push_back(std::string(kind) + id);
            EXPECT_NEAR(lastValue(id), defaultValue, 1e-3) << id;
            EXPECT_NEAR(instance->value(parameterHash(id)), defaultValue, 1e-3) << id;
        }
        EXPECT_EQ(toldAbout({ c.first.first, c.second.first }), expected);
    }
}
