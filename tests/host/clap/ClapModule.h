#pragma once

#include "plugin/clap/ClapAbi.h"

namespace corvane::clap::testing
{
// The built "Corvane Tessel.clap", opened with dlopen (LoadLibrary on Windows) and initialised
// once per test process, as a host does. On Linux its per-user data folder is redirected to a
// fresh temporary folder first.
const clap_plugin_entry_t& loadedModule();
} // namespace corvane::clap::testing
