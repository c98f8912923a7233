#include "tests/host/clap/ClapModule.h"

#include <stdexcept>
#include <string>

#if defined(_WIN32)
 #include <windows.h>
#else
 #include <cstdlib>
 #include <dlfcn.h>
#endif

namespace corvane::clap::testing
{
namespace
{
#if defined(_WIN32)
// Windows offers no variable that moves the per-user data folder; these tests only read it, and
// CI runs them in a Wine prefix of their own.
const void* openModuleEntry()
{
    HMODULE module = ::LoadLibraryA(CORVANE_CLAP_MODULE);
    if (module == nullptr)
        throw std::runtime_error("LoadLibrary failed with error " + std::to_string(::GetLastError()));
    return reinterpret_cast<const void*>(::GetProcAddress(module, "clap_entry"));
}
#else
const void* openModuleEntry()
{
    // JUCE finds the per-user data folder under XDG_CONFIG_HOME: keep the user's own away.
    char folder[] = "/tmp/corvane-clap-test-XXXXXX";
    if (::mkdtemp(folder) == nullptr || ::setenv("XDG_CONFIG_HOME", folder, 1) != 0)
        throw std::runtime_error("no temporary folder");

    void* module = ::dlopen(CORVANE_CLAP_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        throw std::runtime_error(std::string("dlopen failed: ") + ::dlerror());
    return ::dlsym(module, "clap_entry");
}
#endif
} // namespace

const clap_plugin_entry_t& loadedModule()
{
    static const clap_plugin_entry_t* entry = [] {
        const auto* found = static_cast<const clap_plugin_entry_t*>(openModuleEntry());
        if (found == nullptr || !found->init(CORVANE_CLAP_MODULE))
            throw std::runtime_error("no usable clap_entry");
        return found; // never closed: a host keeps a module open while it may use it
    }();
    return *entry;
}
} // namespace corvane::clap::testing
