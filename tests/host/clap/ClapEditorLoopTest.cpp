#include "tests/host/clap/ClapHostWindow.h"
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

// The editor under each way a host may (or may not) run the plug-in's event loop: the host's
// timer, its file descriptors, both, or neither (our own message thread then drives JUCE).

using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
// Text and shading give a painted editor far more shades than this; an unpainted window has one.
constexpr size_t paintedColours = 16;

const char* nameOf(HostOffers offers)
{
    switch (offers)
    {
        case HostOffers::everything: return "timer and fds";
        case HostOffers::timerOnly: return "timer only";
        case HostOffers::fdsOnly: return "fds only";
        case HostOffers::noLoop: return "no loop";
        case HostOffers::nothing: return "nothing";
    }
    return "?";
}

// What the process holds: a leaked descriptor or a message thread left running shows here.
struct ProcessResources
{
    size_t fds = 0;
    size_t threads = 0;
    bool operator==(const ProcessResources&) const = default;
};

ProcessResources processResources()
{
    const auto count = [](const char* folder) {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    };
    return { count("/proc/self/fd"), count("/proc/self/task") };
}

void PrintTo(const ProcessResources& resources, std::ostream* out)
{
    *out << resources.fds << " fds, " << resources.threads << " threads";
}

// A destroyed instance leaves the host no timer or descriptor, and the process what it held before.
void expectNothingOutlives(PluginInstance& destroyed, const ProcessResources& beforeInstance)
{
    EXPECT_TRUE(destroyed.host().timers.empty()) << "a timer outlived the plug-in";
    EXPECT_TRUE(destroyed.host().registeredFds.empty()) << "a descriptor outlived the plug-in";
    EXPECT_EQ(processResources(), beforeInstance);
}

// The orders in which hosts make and embed an editor.
enum class OpenOrder
{
    sizeFirst,   // CLAP's documented order: create, set_scale, can_resize, get_size, set_parent, show
    parentFirst, // embed at once, then ask: create, set_parent, can_resize, get_resize_hints, get_size, show
};

// The editor of one instance, opened in a host window as a host does.
class OpenEditor
{
public:
    OpenEditor(PluginInstance& plugin, HostWindow& hostWindow, OpenOrder order = OpenOrder::sizeFirst,
               double scale = 1.0)
        : instance(plugin), window(hostWindow), gui(*extension<clap_plugin_gui_t>(plugin.get(), CLAP_EXT_GUI))
    {
        if (!gui.is_api_supported(instance.get(), CLAP_WINDOW_API_X11, false))
            return;
        created = gui.create(instance.get(), CLAP_WINDOW_API_X11, false);
        if (!created)
            return;
        clap_window_t parent {};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window.window;
        if (order == OpenOrder::sizeFirst)
        {
            gui.set_scale(instance.get(), scale);
            gui.can_resize(instance.get());
            embedded = gui.get_size(instance.get(), &width, &height) && gui.set_parent(instance.get(), &parent);
        }
        else
        {
            clap_gui_resize_hints_t hints {};
            embedded = gui.set_parent(instance.get(), &parent);
            gui.can_resize(instance.get());
            gui.get_resize_hints(instance.get(), &hints);
            embedded = embedded && gui.get_size(instance.get(), &width, &height);
        }
        embedded = embedded && gui.show(instance.get());
    }

    ~OpenEditor() { close(); }

    void close()
    {
        if (created)
            gui.destroy(instance.get());
        created = false;
    }

    bool isOpen() const { return created && embedded; }
    void forget() { created = false; } // for a host that destroys the plug-in with its editor open
    const clap_plugin_gui_t& calls() const { return gui; }
    uint32_t width = 0, height = 0; // as the editor reported while it was opened

    // Runs the host's loop until the embedded editor is painted, for at most five seconds.
    bool painted()
    {
        return instance.host().pumpUntil([this] {
            const auto children = window.children();
            return children.size() == 1 && window.distinctColours(children[0]) >= paintedColours;
        });
    }

private:
    PluginInstance& instance;
    HostWindow& window;
    const clap_plugin_gui_t& gui;
    bool created = false;
    bool embedded = false;
};

// The host's audio thread, processing blocks until it is stopped.
class AudioThread
{
public:
    explicit AudioThread(PluginInstance& instance)
        : thread([this, &instance] {
              InputEvents chord;
              chord.noteOn(0, 60, 0.8).noteOn(0, 64, 0.8).noteOn(0, 67, 0.8);
              instance.process(256, chord);
              while (!stopping.load())
                  if (instance.process(256, InputEvents()) == CLAP_PROCESS_CONTINUE)
                      ++blocks;
          })
    {
    }

    ~AudioThread()
    {
        stopping.store(true);
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace

struct Opening
{
    HostOffers offers;
    OpenOrder order;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << nameOf(opening.offers) << (opening.order == OpenOrder::sizeFirst ? ", size first" : ", parent first");
}

// A case's test name: its printed form, "timer and fds, idle" as timer_and_fds_idle.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::ostringstream printed;
    PrintTo(info.param, &printed);
    std::string name = printed.str();
    name.erase(std::remove(name.begin(), name.end(), ','), name.end());
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

class ClapEditorLoop : public ::testing::TestWithParam<Opening>
{
};

TEST_P(ClapEditorLoop, EditorIsPaintedInTheHostWindow)
{
    HostWindow window;
    ASSERT_NE(window.display, nullptr) << "needs an X display";

    PluginInstance instance(loadedModule(), GetParam().offers);
    OpenEditor editor(instance, window, GetParam().order, 1.25);
    ASSERT_TRUE(editor.isOpen());
    ASSERT_TRUE(editor.painted()) << "the editor never painted under a host that offers " << nameOf(GetParam().offers);
    EXPECT_EQ(window.size(window.children().at(0)), std::make_pair(editor.width, editor.height));

    // Hidden and shown again, it paints again; a size the host asks for is honoured or refused.
    ASSERT_TRUE(editor.calls().hide(instance.get()));
    instance.host().pump(20);
    ASSERT_TRUE(editor.calls().show(instance.get()));
    EXPECT_TRUE(editor.painted());
    uint32_t width = editor.width + 40, height = editor.height + 30;
    ASSERT_TRUE(editor.calls().adjust_size(instance.get(), &width, &height));
    if (editor.calls().set_size(instance.get(), width, height))
    {
        instance.host().pumpUntil([&] {
            const auto children = window.children();
            return children.size() == 1 && window.size(children[0]) == std::make_pair(width, height);
        });
        EXPECT_EQ(window.size(window.children().at(0)), std::make_pair(width, height));
    }

    editor.close();
    instance.host().pumpUntil([&window] { return window.children().empty(); });
    EXPECT_TRUE(window.children().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryHostLoop, ClapEditorLoop,
                         ::testing::Values(Opening { HostOffers::everything, OpenOrder::sizeFirst },
                                           Opening { HostOffers::everything, OpenOrder::parentFirst },
                                           Opening { HostOffers::timerOnly, OpenOrder::sizeFirst },
                                           Opening { HostOffers::fdsOnly, OpenOrder::sizeFirst },
                                           Opening { HostOffers::noLoop, OpenOrder::sizeFirst },
                                           Opening { HostOffers::noLoop, OpenOrder::parentFirst }),
                         caseName<Opening>);

struct Reopening
{
    HostOffers offers;
    bool processing;
};

void PrintTo(const Reopening& reopening, std::ostream* out)
{
    *out << nameOf(reopening.offers) << (reopening.processing ? ", processing" : ", idle");
}

class ClapEditorReopening : public ::testing::TestWithParam<Reopening>
{
};

// Each open must paint again, and each close must give back what the open took: the host's
// window, timers and descriptors, the process's descriptors and threads.
TEST_P(ClapEditorReopening, TenOpensAndClosesLeaveNothingBehind)
{
    HostWindow window;
    ASSERT_NE(window.display, nullptr) << "needs an X display";
    const auto beforeInstance = processResources();

    PluginInstance instance(loadedModule(), GetParam().offers);
    ASSERT_TRUE(instance.activate(48000.0, 256));
    std::optional<AudioThread> audio;
    if (GetParam().processing)
        audio.emplace(instance);

    const auto timersBefore = instance.host().timers;
    std::optional<ProcessResources> afterFirstClose;
    std::optional<std::map<int, uint32_t>> fdsAfterFirstClose;
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        {
            OpenEditor editor(instance, window);
            ASSERT_TRUE(editor.isOpen());
            ASSERT_TRUE(editor.painted());
        }
        // What the close gives back may reach the host and the process only once the host's
        // loop has run; after the first close, the process holds what it held then.
        instance.host().pumpUntil([&] {
            return window.children().empty() && instance.host().timers == timersBefore
                && (!afterFirstClose
                    || (processResources() == *afterFirstClose
                        && instance.host().registeredFds == *fdsAfterFirstClose));
        });
        EXPECT_TRUE(window.children().empty()) << "a window was left in the host's";
        EXPECT_EQ(instance.host().timers, timersBefore);

        // The first open connects JUCE to the display; that connection stays until JUCE ends.
        if (!afterFirstClose)
        {
            afterFirstClose = processResources();
            fdsAfterFirstClose = instance.host().registeredFds;
        }
        EXPECT_EQ(processResources(), *afterFirstClose);
        EXPECT_EQ(instance.host().registeredFds, *fdsAfterFirstClose);
    }

    if (audio)
    {
        EXPECT_GT(audio->blocks.load(), 0);
        audio.reset();
    }
    instance.destroy();
    expectNothingOutlives(instance, beforeInstance);
}

INSTANTIATE_TEST_SUITE_P(HostLoopAndAudio, ClapEditorReopening,
                         ::testing::Values(Reopening { HostOffers::everything, false },
                                           Reopening { HostOffers::everything, true },
                                           Reopening { HostOffers::noLoop, false },
                                           Reopening { HostOffers::noLoop, true }),
                         caseName<Reopening>);

// Some hosts end a plug-in without destroying its editor first.
TEST_P(ClapEditorLoop, PluginDestroyedWithItsEditorOpenLeavesNothingBehind)
{
    HostWindow window;
    ASSERT_NE(window.display, nullptr) << "needs an X display";
    const auto beforeInstance = processResources();

    PluginInstance instance(loadedModule(), GetParam().offers);
    OpenEditor editor(instance, window, GetParam().order);
    ASSERT_TRUE(editor.painted());
    editor.forget();
    instance.destroy();

    EXPECT_TRUE(window.children().empty());
    expectNothingOutlives(instance, beforeInstance);
}

// One JUCE serves every instance in the process: while a loop-less host's editor runs on our
// own message thread, a host-driven instance's loop stands aside, and takes over again after.
TEST(ClapEditorLoopSharing, HostDrivenAndOwnThreadEditorsTakeTurnsWithOneJuce)
{
    HostWindow drivenWindow;
    ASSERT_NE(drivenWindow.display, nullptr) << "needs an X display";
    PluginInstance driven(loadedModule(), HostOffers::everything);
    PluginInstance loopless(loadedModule(), HostOffers::noLoop);

    {
        OpenEditor drivenEditor(driven, drivenWindow);
        ASSERT_TRUE(drivenEditor.painted());
        {
            HostWindow looplessWindow(100, 100);
            OpenEditor looplessEditor(loopless, looplessWindow);
            ASSERT_TRUE(looplessEditor.painted());
            driven.host().pump(100); // the host keeps calling on_timer and on_fd meanwhile
        }
        driven.host().pump(50);
    }
    driven.host().pumpUntil([&drivenWindow] { return drivenWindow.children().empty(); });
    EXPECT_TRUE(drivenWindow.children().empty());

    OpenEditor reopened(driven, drivenWindow);
    EXPECT_TRUE(reopened.painted()) << "the host's loop no longer drives JUCE";
}
