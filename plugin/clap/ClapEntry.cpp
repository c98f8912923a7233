#include "plugin/clap/ClapPlugin.h"

#include <cstring>

// The module's one export: the entry point with a factory of exactly one plug-in. Loading
// and scanning touch nothing but these constants; JUCE starts when an instance is made.
namespace corvane::clap
{
namespace
{
// Hosts key projects and presets on this ID: it must never change.
constexpr char pluginId[] = "com.corvane-audio.tessel";

constexpr const char* features[] { "instrument", "synthesizer", "stereo", nullptr };

const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION,
    pluginId,
    "Corvane Tessel",
    "Corvane Audio",
    "",
    "",
    "",
    JucePlugin_VersionString, // the project version, as the VST3 reports it
    "Polyphonic virtual-analog synthesizer",
    features,
};

uint32_t CORVANE_CLAP_ABI factoryPluginCount(const clap_plugin_factory_t*)
{
    return 1;
}

const clap_plugin_descriptor_t* CORVANE_CLAP_ABI factoryDescriptor(const clap_plugin_factory_t*, uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}

const clap_plugin_t* CORVANE_CLAP_ABI factoryCreatePlugin(const clap_plugin_factory_t*, const clap_host_t* host,
                                                          const char* id)
{
    if (host == nullptr || id == nullptr || std::strcmp(id, pluginId) != 0)
        return nullptr;
    try
    {
        return (new ClapPlugin(&descriptor, host))->clapPlugin();
    }
    catch (...)
    {
        return nullptr;
    }
}

const clap_plugin_factory_t factory { factoryPluginCount, factoryDescriptor, factoryCreatePlugin };

bool CORVANE_CLAP_ABI entryInit(const char*)
{
    return true;
}

void CORVANE_CLAP_ABI entryDeinit() {}

const void* CORVANE_CLAP_ABI entryGetFactory(const char* id)
{
    return id != nullptr && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
}
} // namespace
} // namespace corvane::clap

extern "C" {
CORVANE_CLAP_EXPORT extern const corvane::clap::clap_plugin_entry_t clap_entry;
}

const corvane::clap::clap_plugin_entry_t clap_entry {
    corvane::clap::CLAP_VERSION,
    corvane::clap::entryInit,
    corvane::clap::entryDeinit,
    corvane::clap::entryGetFactory,
};
