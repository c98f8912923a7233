/*
 * Drives one plug-in through the calls a host makes, tracking active and processing flags so that
 * stop_processing and deactivate are called only when they are due. Construction gets the factory
 * from the entry, creates the plug-in with the TestHost's host pointer, attaches it and
 * initialises it; destroy, which the destructor also runs, steps back through stop, deactivate and
 * destroy. process fills stereo buffers, builds a clap_process_t and advances a steady-time
 * counter.
 */
#include "tests/host/clap/ClapPluginInstance.h"

#include <stdexcept>

namespace corvane::clap::testing
{
const clap_plugin_factory_t& factoryOf(const clap_plugin_entry_t& entry)
{
    const auto* factory = static_cast<const clap_plugin_factory_t*>(entry.get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
        throw std::runtime_error("no plug-in factory");
    return *factory;
}

// testHost is made first so the host pointer exists for create_plugin, and attach runs before
// init.
PluginInstance::PluginInstance(const clap_plugin_entry_t& entry, HostOffers offers)
    : testHost(std::make_unique<TestHost>(offers))
{
    const auto& factory = factoryOf(entry);
    plugin = factory.create_plugin(&factory, testHost->host(), pluginId);
    if (plugin == nullptr)
        throw std::runtime_error("the factory made no plug-in");
    testHost->attach(plugin);
    if (!plugin->init(plugin))
        throw std::runtime_error("the plug-in did not initialise");
}

PluginInstance::~PluginInstance()
{
    destroy();
}

void PluginInstance::destroy()
{
    // A second call does nothing, so an explicit destroy followed by the destructor ends the
    // plug-in once.
    if (plugin == nullptr)
        return;
    deactivate();
    plugin->destroy(plugin);
    plugin = nullptr;
    testHost->attach(nullptr);
}

bool PluginInstance::activate(double sampleRate, uint32_t maxFrames)
{
    // Deactivating first lets activate be called again with a new rate and block size; a refused
    // activate leaves active false.
    deactivate();
    active = plugin->activate(plugin, sampleRate, 1, maxFrames);
    return active;
}

void PluginInstance::deactivate()
{
    // Processing is stopped before deactivation, as the call order requires.
    stopProcessing();
    if (active)
        plugin->deactivate(plugin);
    active = false;
}

void PluginInstance::stopProcessing()
{
    if (processing)
        plugin->stop_processing(plugin);
    processing = false;
}

clap_process_status PluginInstance::process(uint32_t frames, const InputEvents& in, OutputEvents* out)
{
    if (!processing)
        processing = plugin->start_processing(plugin);

    // Garbage in the host's buffers must never reach the output.
    left.assign(frames, 12345.0f);
    right.assign(frames, -12345.0f);
    float* channels[] { left.data(), right.data() };
    clap_audio_buffer_t output {};
    output.data32 = channels;
    output.channel_count = 2;

    OutputEvents discarded;
    clap_process_t block {};
    block.steady_time = steadyTime;
    block.frames_count = frames;
    block.audio_outputs = &output;
    block.audio_outputs_count = 1;
    block.in_events = in.list();
    // With no out given, events go to a local list that lives until the call returns.
    block.out_events = (out != nullptr ? out : &discarded)->list();
    // Advanced before the call, but the block already holds the old value, so it carries the time
    // of its first frame: 0, then 64 after a 64-frame block.
    steadyTime += frames;
    return plugin->process(plugin, &block);
}

const clap_plugin_params_t& PluginInstance::params() const
{
    const auto* params = extension<clap_plugin_params_t>(plugin, CLAP_EXT_PARAMS);
    if (params == nullptr)
        throw std::runtime_error("no parameters extension");
    return *params;
}

double PluginInstance::value(clap_id id) const
{
    double result = 0.0;
    if (!params().get_value(plugin, id, &result))
        throw std::runtime_error("no such parameter");
    return result;
}

std::string PluginInstance::text(clap_id id, double plain) const
{
    // Zero-filled and the size of a name, so a text cut short still ends in a terminator.
    char buffer[CLAP_NAME_SIZE] {};
    if (!params().value_to_text(plugin, id, plain, buffer, sizeof(buffer)))
        throw std::runtime_error("no text for parameter");
    return buffer;
}
} // namespace corvane::clap::testing
