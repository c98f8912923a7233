#include "tests/host/clap/ClapHostWindow.h"
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <map>

// What a CLAP host believes about the parameters' values, against what the plug-in holds, while
// the host sets values the stepped parameters cannot take and the editor is open; and what the
// plug-in says back, which must never look like a user's edit.

using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
// A host's picture of the values, kept the way hosts keep it: what it sent last, corrected by
// the plug-in's value events, and read afresh when the plug-in asks for a rescan of the values.
// It also keeps what would make it record automation: gestures, and values not marked as
// not to be recorded.
class HostView
{
public:
    explicit HostView(PluginInstance& pluginInstance) : instance(pluginInstance) { readAll(); }

    // Sends the values to the plug-in in one block on the audio thread, or, with the plug-in
    // inactive, in one flush on the main thread, and takes in what comes back.
    void send(std::initializer_list<std::pair<const char*, double>> values, bool inFlush)
    {
        InputEvents in;
        for (const auto& [id, value] : values)
        {
            in.paramValue(0, parameterHash(id), value);
            seen[parameterHash(id)] = value;
        }
        OutputEvents out;
        if (inFlush)
            instance.params().flush(instance.get(), in.list(), out.list());
        else
            ASSERT_EQ(instance.process(64, in, &out), CLAP_PROCESS_CONTINUE);
        takeIn(out);
    }

    // The host's main thread for a while, then one block with no input (or a flush while
    // inactive): whatever the plug-in says later on its own (an editor writing back, a rescan
    // request) reaches the picture.
    void settle(bool inFlush)
    {
        instance.host().pump(100);
        send({}, inFlush);
        if (instance.host().rescanValuesRequests != rescansSeen)
        {
            rescansSeen = instance.host().rescanValuesRequests;
            readAll();
        }
    }

    double operator[](const char* id) const { return seen.at(parameterHash(id)); }
    int gestures = 0;
    int recordedValues = 0;

private:
    void takeIn(const OutputEvents& out)
    {
        for (const auto& event : out.received())
        {
            if (event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || event.type == CLAP_EVENT_PARAM_GESTURE_END)
                ++gestures;
            if (event.type != CLAP_EVENT_PARAM_VALUE)
                continue;
            seen[event.id] = event.value;
            if ((event.flags & CLAP_EVENT_DONT_RECORD) == 0)
                ++recordedValues;
        }
    }

    void readAll()
    {
        const auto& params = instance.params();
        for (uint32_t i = 0; i < params.count(instance.get()); ++i)
        {
            clap_param_info_t info {};
            params.get_info(instance.get(), i, &info);
            seen[info.id] = instance.value(info.id);
        }
    }

    PluginInstance& instance;
    std::map<clap_id, double> seen;
    int rescansSeen = 0;
};

// One of each kind of stepped parameter, each sent a value between two of its steps, and the
// step it lands on: the nearest one.
struct Case
{
    const char* id;
    double between;
    double step;
};
using Cases = Case[5];
const Cases firstValues {
    { "o1_wave", 1.4, 1.0 },    // a choice of four
    { "lfo_wave", 3.5, 4.0 },   // a choice of five, halfway rounds up
    { "mode", 0.7, 1.0 },       // a choice of two
    { "lfo_retrig", 0.3, 0.0 }, // a switch
    { "o1_oct", -1.6, -2.0 },   // an integer
};
const Cases secondValues {
    { "o1_wave", 2.6, 3.0 },    { "lfo_wave", 0.2, 0.0 }, { "mode", 0.2, 0.0 },
    { "lfo_retrig", 0.9, 1.0 }, { "o1_oct", 2.2, 2.0 },
};
} // namespace

TEST(ClapHostView, FollowsTheStepsTheParametersTakeWithoutAGestureOrARecordedValueWithTheEditorOpen)
{
    HostWindow window;
    ASSERT_NE(window.display, nullptr) << "needs an X display";
    PluginInstance instance(loadedModule());
    const auto& gui = *extension<clap_plugin_gui_t>(instance.get(), CLAP_EXT_GUI);
    const auto& state = *extension<clap_plugin_state_t>(instance.get(), CLAP_EXT_STATE);
    ASSERT_TRUE(gui.create(instance.get(), CLAP_WINDOW_API_X11, false));
    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = window.window;
    ASSERT_TRUE(gui.set_parent(instance.get(), &parent));
    ASSERT_TRUE(gui.show(instance.get()));
    ASSERT_TRUE(instance.activate(48000.0, 64));

    HostView host(instance);
    const auto expectAgreement = [&](const Cases& cases, const std::string& when) {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(when + " " + c.id);
            EXPECT_EQ(instance.value(parameterHash(c.id)), c.step);
            EXPECT_EQ(host[c.id], instance.value(parameterHash(c.id)));
        }
        EXPECT_EQ(host.gestures, 0) << when;
        EXPECT_EQ(host.recordedValues, 0) << when;
    };

    // From the audio thread, as played-back automation arrives, one parameter per block and all
    // in one block.
    for (const auto& c : firstValues)
        host.send({ { c.id, c.between } }, false);
    expectAgreement(firstValues, "sent one by one");
    host.settle(false);
    expectAgreement(firstValues, "settled");
    host.send({ { "o1_wave", 2.6 }, { "lfo_wave", 0.2 }, { "mode", 0.2 }, { "lfo_retrig", 0.9 }, { "o1_oct", 2.2 } },
              false);
    host.settle(false);
    expectAgreement(secondValues, "sent in one block");

    MemoryOutput saved;
    ASSERT_TRUE(state.save(instance.get(), saved.stream()));

    // From the main thread, as a host's own controls set an inactive plug-in.
    instance.deactivate();
    for (const auto& c : firstValues)
        host.send({ { c.id, c.between } }, true);
    host.settle(true);
    expectAgreement(firstValues, "flushed");

    MemoryInput restore(saved.bytes);
    ASSERT_TRUE(state.load(instance.get(), restore.stream()));
    host.settle(true);
    expectAgreement(secondValues, "restored");

    gui.destroy(instance.get());
}
