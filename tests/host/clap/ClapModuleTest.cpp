/*
 * Checks the built CLAP module through its C entry point, as a host would: factory lookup, the
 * plugin descriptor, instance creation, ports, latency and tail, render modes, what the event loop
 * needs from the host, and the answers to GUI API questions. Every test uses the entry returned by
 * `loadedModule`, which is initialised once per process. `PluginInstance` and `TestHost` play the
 * host's side. Platform branches pick which event-loop test runs and which window API counts as
 * native.
 */
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace corvane::clap;
using namespace corvane::clap::testing;

TEST(ClapModule, FactoryIsFoundOnlyUnderItsExactId)
{
    const auto& entry = loadedModule();
    EXPECT_EQ(entry.clap_version.major, 1u);
    EXPECT_NE(entry.get_factory("clap.plugin-factory"), nullptr);
    // Near misses of the real id: a trailing space, a letter short, another factory's id and the
    // empty string. Lookup must match the exact string.
    for (const char* id : { "clap.plugin-factory ", "clap.plugin-factor", "clap.preset-discovery-factory/2", "" })
        EXPECT_EQ(entry.get_factory(id), nullptr) << '"' << id << '"';
}

TEST(ClapModule, DescriptorNamesTheSynthesizer)
{
    const auto& factory = factoryOf(loadedModule());
    ASSERT_EQ(factory.get_plugin_count(&factory), 1u);
    // There is one plugin, so index 1 is past the end.
    EXPECT_EQ(factory.get_plugin_descriptor(&factory, 1), nullptr);

    const auto* descriptor = factory.get_plugin_descriptor(&factory, 0);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->clap_version.major, 1u);
    EXPECT_STREQ(descriptor->id, pluginId);
    EXPECT_STREQ(descriptor->name, "Corvane Tessel");
    EXPECT_STREQ(descriptor->vendor, "Corvane Audio");
    EXPECT_STREQ(descriptor->version, "0.2.14");
    EXPECT_STREQ(descriptor->description, "Polyphonic virtual-analog synthesizer");

    std::vector<std::string> features;
    // The features array ends at a null pointer.
    for (auto* feature = descriptor->features; *feature != nullptr; ++feature)
        features.emplace_back(*feature);
    EXPECT_EQ(features, (std::vector<std::string> { "instrument", "synthesizer", "stereo" }));
}

TEST(ClapModule, UnknownPluginIdsMakeNoInstance)
{
    const auto& factory = factoryOf(loadedModule());
    TestHost host;
    const std::string id = pluginId;
    // Each wrong id differs from the real one by a single edit, or is empty.
    for (const auto& wrong : { id + " ", id + "x", id.substr(0, id.size() - 1), std::string() })
        EXPECT_EQ(factory.create_plugin(&factory, host.host(), wrong.c_str()), nullptr) << wrong;
}

TEST(ClapModule, InstanceDestroyedWithoutInitIsHarmless)
{
    const auto& factory = factoryOf(loadedModule());
    TestHost host;
    const auto* plugin = factory.create_plugin(&factory, host.host(), pluginId);
    ASSERT_NE(plugin, nullptr);
    // The instance points at the same descriptor object the factory hands out, not at a copy.
    EXPECT_EQ(plugin->desc, factory.get_plugin_descriptor(&factory, 0));
    // Before `init`, the instance offers no parameter extension.
    EXPECT_EQ(plugin->get_extension(plugin, CLAP_EXT_PARAMS), nullptr);
    plugin->destroy(plugin);
}

namespace
{
// A ports extension that offers exactly one port, on the side given, and none on the other;
// `port` receives that one port's details.
template <typename Ports, typename Info>
void expectOnlyPort(const clap_plugin_t* plugin, const char* extensionId, bool isInput, Info& port)
{
    const auto* ports = extension<Ports>(plugin, extensionId);
    ASSERT_NE(ports, nullptr);
    // The side not asked for must report no ports at all.
    EXPECT_EQ(ports->count(plugin, !isInput), 0u);
    ASSERT_EQ(ports->count(plugin, isInput), 1u);
    ASSERT_TRUE(ports->get(plugin, 0, isInput, &port));
    Info other {};
    // Out-of-range indices and the wrong side must both fail rather than fill `other`.
    EXPECT_FALSE(ports->get(plugin, 1, isInput, &other));
    EXPECT_FALSE(ports->get(plugin, 0, !isInput, &other));
}
} // namespace

TEST(ClapModule, PortsAreOneStereoOutputAndOneNoteInput)
{
    PluginInstance instance(loadedModule());
    clap_audio_port_info_t port {};
    ASSERT_NO_FATAL_FAILURE(
        expectOnlyPort<clap_plugin_audio_ports_t>(instance.get(), CLAP_EXT_AUDIO_PORTS, false, port));
    EXPECT_STREQ(port.name, "Output");
    EXPECT_EQ(port.channel_count, 2u);
    EXPECT_EQ(port.flags & CLAP_AUDIO_PORT_IS_MAIN, CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_STREQ(port.port_type, CLAP_PORT_STEREO);
    // No input port exists to pair with, so in-place processing has no partner.
    EXPECT_EQ(port.in_place_pair, CLAP_INVALID_ID);

    clap_note_port_info_t notePort {};
    ASSERT_NO_FATAL_FAILURE(
        expectOnlyPort<clap_plugin_note_ports_t>(instance.get(), CLAP_EXT_NOTE_PORTS, true, notePort));
    EXPECT_EQ(notePort.supported_dialects, CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI);
    EXPECT_EQ(notePort.preferred_dialect, CLAP_NOTE_DIALECT_CLAP);
}

TEST(ClapModule, LatencyIsZeroAndTailFollowsDelayAndReverb)
{
    PluginInstance instance(loadedModule());
    const auto* latency = extension<clap_plugin_latency_t>(instance.get(), CLAP_EXT_LATENCY);
    const auto* tail = extension<clap_plugin_tail_t>(instance.get(), CLAP_EXT_TAIL);
    ASSERT_NE(latency, nullptr);
    ASSERT_NE(tail, nullptr);

    // The tail is reported in samples, so it needs the sample rate passed to `activate`.
    ASSERT_TRUE(instance.activate(48000.0, 512));
    EXPECT_EQ(latency->get(instance.get()), 0u);
    // Default delay 375 ms x 8 plus a 2.5 s reverb decay: 5.5 s.
    EXPECT_NEAR(tail->get(instance.get()), 5.5 * 48000.0, 2.0);

    // Longest delay and decay: 2 s x 8 + 20 s.
    const auto& params = instance.params();
    InputEvents longest;
    // Values are in plain units: 2000 ms of delay times 8 repeats is 16 s, plus 20 s of decay
    // gives 36 s, which is 1,728,000 samples at 48 kHz.
    longest.paramValue(0, parameterHash("dl_time"), 2000.0).paramValue(0, parameterHash("rv_decay"), 20.0);
    OutputEvents out;
    // A flush applies the parameter events without a process call.
    params.flush(instance.get(), longest.list(), out.list());
    EXPECT_NEAR(tail->get(instance.get()), 36.0 * 48000.0, 2.0);
}

TEST(ClapModule, RenderModeAcceptsRealtimeAndOfflineOnly)
{
    PluginInstance instance(loadedModule());
    const auto* render = extension<clap_plugin_render_t>(instance.get(), CLAP_EXT_RENDER);
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(render->has_hard_realtime_requirement(instance.get()));
    EXPECT_TRUE(render->set(instance.get(), CLAP_RENDER_OFFLINE));
    EXPECT_TRUE(render->set(instance.get(), CLAP_RENDER_REALTIME));
    // A value that matches neither render-mode constant must be refused.
    EXPECT_FALSE(render->set(instance.get(), 7));
}

#if defined(_WIN32)
// Windows' message queue reaches JUCE through any host's own message loop, so the module asks
// the host for no file descriptors and no timer.
TEST(ClapModule, EventLoopNeedsNothingFromTheHost)
{
    PluginInstance instance(loadedModule());
    // On this platform the instance registers no descriptor and no timer.
    EXPECT_TRUE(instance.host().registeredFds.empty());
    EXPECT_TRUE(instance.host().timers.empty());
}

constexpr const char* nativeApi = CLAP_WINDOW_API_WIN32;
constexpr const char* foreignApi = CLAP_WINDOW_API_X11;
#else
TEST(ClapModule, EventLoopRunsOnTheHostsFileDescriptorsAndTimer)
{
    PluginInstance instance(loadedModule());
    EXPECT_FALSE(instance.host().registeredFds.empty()) << "JUCE's message queue should be handed to the host";
    // Exactly one timer, alongside at least one descriptor.
    EXPECT_EQ(instance.host().timers.size(), 1u);
    // Every registered descriptor is watched for reading only.
    for (auto [fd, flags] : instance.host().registeredFds)
        EXPECT_EQ(flags, CLAP_POSIX_FD_READ);
}

constexpr const char* nativeApi = CLAP_WINDOW_API_X11;
constexpr const char* foreignApi = CLAP_WINDOW_API_WIN32;
#endif

// Hosts ask once, often from a scanner whose host object offers nothing, and keep the answer:
// it must depend on the window API alone, whatever the host offers and whatever state it is in.
TEST(ClapModule, EditorIsOfferedEmbeddedInThePlatformsWindowsByEveryHostInEveryState)
{
    // One question to `is_api_supported` and the answer expected for it.
    struct Ask
    {
        const char* api;
        bool floating;
        bool supported;
    };
    // Only the native API, embedded, is supported. Floating windows, other APIs, the empty string
    // and null are all refused.
    const Ask asks[] {
        { nativeApi, false, true },   { nativeApi, true, false }, { "wayland", false, false },
        { foreignApi, false, false }, { "cocoa", false, false },  { "", false, false },
        { nullptr, false, false },    { nullptr, true, false },
    };

    // The same answers are expected from hosts offering none, some or all of the event-loop
    // support.
    for (auto offers : { HostOffers::nothing, HostOffers::noLoop, HostOffers::timerOnly, HostOffers::fdsOnly,
                         HostOffers::everything })
    {
        PluginInstance instance(loadedModule(), offers);
        const auto* gui = extension<clap_plugin_gui_t>(instance.get(), CLAP_EXT_GUI);
        ASSERT_NE(gui, nullptr);

        // Repeats every question in one plugin state, and checks that the preferred API is the
        // native embedded one.
        const auto answersAgree = [&](const char* state) {
            SCOPED_TRACE(::testing::Message() << "host offers " << static_cast<int>(offers) << ", " << state);
            for (const auto& ask : asks)
                EXPECT_EQ(gui->is_api_supported(instance.get(), ask.api, ask.floating), ask.supported)
                    << (ask.api != nullptr ? ask.api : "(null)") << (ask.floating ? " floating" : " embedded");
            const char* api = nullptr;
            bool floating = true;
            ASSERT_TRUE(gui->get_preferred_api(instance.get(), &api, &floating));
            EXPECT_STREQ(api, nativeApi);
            EXPECT_FALSE(floating);
            // The preferred API must pass the plugin's own support check.
            EXPECT_TRUE(gui->is_api_supported(instance.get(), api, floating)) << "the preferred API is supported";
        };

        answersAgree("after init");
        // The states are visited in lifecycle order: after init, active, after one processed
        // block, then deactivated.
        ASSERT_TRUE(instance.activate(44100.0, 256));
        answersAgree("active");
        EXPECT_EQ(instance.process(256, InputEvents()), CLAP_PROCESS_CONTINUE);
        answersAgree("processing");
        instance.deactivate();
        answersAgree("deactivated");
    }
}

// Two instances live at once with different sample rates and block sizes, and both are destroyed
// at the end of the block; a third must then still activate.
TEST(ClapModule, InstancesComeAndGoOneAfterAnotherAndSideBySide)
{
    {
        PluginInstance first(loadedModule());
        PluginInstance second(loadedModule());
        ASSERT_TRUE(first.activate(48000.0, 128));
        ASSERT_TRUE(second.activate(96000.0, 64));
        EXPECT_EQ(first.process(128, InputEvents()), CLAP_PROCESS_CONTINUE);
        EXPECT_EQ(second.process(64, InputEvents()), CLAP_PROCESS_CONTINUE);
    }
    PluginInstance again(loadedModule());
    EXPECT_TRUE(again.activate(44100.0, 32));
}
