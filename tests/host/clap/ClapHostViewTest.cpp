#include "tests/host/clap/ClapHostWindow.h"
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <map>

// What a CLAP host believes about the parameters' values, against what the plug-in holds, while
// the host sets values the stepped parameters cannot take and the editor is open.

using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
// A host's picture of the values, kept the way hosts keep it: what it sent last, corrected by
// the plug-in's value events, and read afresh when the plug-in asks for a rescan of the values.
class HostView
{
public:
    explicit HostView(PluginInstance& pluginInstance) : instance(pluginInstance) { readAll(); }

    // Sends the values to the plug-in in one block and takes in what comes back.
    void send(std::initializer_list<std::pair<const char*, double>> values)
    {
        InputEvents in;
        for (const auto& [id, value] : values)
        {
            in.paramValue(0, parameterHash(id), value);
            seen[parameterHash(id)] = value;
        }
        runBlock(in);
    }

    // One block with no input, then the host's main thread for a while: whatever the plug-in
    // says later on its own (an editor writing back, a rescan request) reaches the picture.
    void settle()
    {
        instance.host().pump(100);
        runBlock(InputEvents());
        if (instance.host().rescanValuesRequests != rescansSeen)
        {
            rescansSeen = instance.host().rescanValuesRequests;
            readAll();
        }
    }

    double operator[](const char* id) const { return seen.at(parameterHash(id)); }

private:
    void runBlock(const InputEvents& in)
    {
        OutputEvents out;
        ASSERT_EQ(instance.process(64, in, &out), CLAP_PROCESS_CONTINUE);
        for (const auto& event : out.received())
            if (event.type == CLAP_EVENT_PARAM_VALUE)
                seen[event.id] = event.value;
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
const Case firstValues[] {
    { "o1_wave", 1.4, 1.0 },    // a choice of four
    { "lfo_wave", 3.5, 4.0 },   // a choice of five, halfway rounds up
    { "mode", 0.7, 1.0 },       // a choice of two
    { "lfo_retrig", 0.3, 0.0 }, // a switch
    { "o1_oct", -1.6, -2.0 },   // an integer
};
const Case secondValues[] {
    { "o1_wave", 2.6, 3.0 },    { "lfo_wave", 0.2, 0.0 }, { "mode", 0.2, 0.0 },
    { "lfo_retrig", 0.9, 1.0 }, { "o1_oct", 2.2, 2.0 },
};
} // namespace

TEST(ClapHostView, AgreesWithThePluginThroughValuesBetweenStepsAndAStateRoundTripWithTheEditorOpen)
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
    const auto expectAgreement = [&](const Case(&cases)[5], const char* step) {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(step) + " " + c.id);
            EXPECT_EQ(instance.value(parameterHash(c.id)), c.step);
            EXPECT_EQ(host[c.id], instance.value(parameterHash(c.id)));
        }
    };

    for (const auto& c : firstValues)
        host.send({ { c.id, c.between } });
    expectAgreement(firstValues, "sent");
    host.settle();
    expectAgreement(firstValues, "settled");

    MemoryOutput saved;
    ASSERT_TRUE(state.save(instance.get(), saved.stream()));

    for (const auto& c : secondValues)
        host.send({ { c.id, c.between } });
    host.settle();
    expectAgreement(secondValues, "sent again");

    MemoryInput restore(saved.bytes);
    ASSERT_TRUE(state.load(instance.get(), restore.stream()));
    host.settle();
    expectAgreement(firstValues, "restored");

    gui.destroy(instance.get());
}
