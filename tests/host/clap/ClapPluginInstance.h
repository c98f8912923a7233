#pragma once

#include "tests/host/clap/ClapTestHost.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane::clap::testing
{
inline constexpr char pluginId[] = "com.corvane-audio.tessel";

// The factory behind an entry point, with the entry initialised.
const clap_plugin_factory_t& factoryOf(const clap_plugin_entry_t& entry);

// One plug-in instance as a host drives it: created through the factory and initialised,
// deactivated and destroyed at the end.
class PluginInstance
{
public:
    explicit PluginInstance(const clap_plugin_entry_t& entry, HostOffers offers = HostOffers::everything);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    const clap_plugin_t* get() const { return plugin; }
    TestHost& host() { return *testHost; }

    // Ends the plug-in as a host does; the host stays, to be inspected.
    void destroy();

    bool activate(double sampleRate, uint32_t maxFrames);
    void deactivate();
    void stopProcessing(); // the next process call starts it again

    // One process call with a stereo output of `frames` samples; the output lands in
    // left and right, events the plug-in sends in `out`.
    clap_process_status process(uint32_t frames, const InputEvents& in, OutputEvents* out = nullptr);
    std::vector<float> left, right;

    const clap_plugin_params_t& params() const;
    double value(clap_id id) const;
    std::string text(clap_id id, double value) const;

private:
    std::unique_ptr<TestHost> testHost;
    const clap_plugin_t* plugin = nullptr;
    bool active = false;
    bool processing = false;
    int64_t steadyTime = 0;
};
} // namespace corvane::clap::testing
