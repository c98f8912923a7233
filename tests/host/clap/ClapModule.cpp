#include "tests/host/clap/ClapModule.h"

#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace corvane::clap::testing
{
const clap_plugin_entry_t& loadedModule()
{
    static const clap_plugin_entry_t* entry = [] {
        // JUCE finds the per-user data folder under XDG_CONFIG_HOME: keep the user's own away.
        char folder[] = "/tmp/corvane-clap-test-XXXXXX";
        if (::mkdtemp(folder) == nullptr || ::setenv("XDG_CONFIG_HOME", folder, 1) != 0)
            throw std::runtime_error("no temporary folder");

        void* module = ::dlopen(CORVANE_CLAP_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            throw std::runtime_error(std::string("dlopen failed: ") + ::dlerror());
        const auto* found = static_cast<const clap_plugin_entry_t*>(::dlsym(module, "clap_entry"));
        if (found == nullptr || !found->init(CORVANE_CLAP_MODULE))
            throw std::runtime_error("no usable clap_entry");
        return found; // never closed: a host keeps a module open while it may use it
    }();
    return *entry;
}
} // namespace corvane::clap::testing
