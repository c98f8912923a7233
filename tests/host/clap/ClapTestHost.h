#pragma once

// A small CLAP host for tests: the host object with the extensions the plug-in asks for,
// event lists, streams and a stand-in for the host's main-thread event loop. It speaks to
// the plug-in only through our declarations of the CLAP ABI.

#include "plugin/clap/ClapExtensionsAbi.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvane::clap::testing
{
// Input events of one call, kept as raw bytes so that any event type fits.
class InputEvents
{
public:
    InputEvents();

    InputEvents& noteOn(uint32_t time, int16_t key, double velocity, int16_t channel = 0, int32_t noteId = -1);
    InputEvents& noteOff(uint32_t time, int16_t key, int16_t channel = 0, int32_t noteId = -1);
    InputEvents& midi(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);
    InputEvents& paramValue(uint32_t time, clap_id id, double value, uint16_t spaceId = CLAP_CORE_EVENT_SPACE_ID);

    const clap_input_events_t* list() const { return &events; }
    void clear() { storage.clear(); }

private:
    template <typename Event>
    void append(const Event& event);

    std::vector<std::vector<unsigned char>> storage;
    clap_input_events_t events;
};

// What the plug-in pushed to the host in one call.
class OutputEvents
{
public:
    OutputEvents();

    struct Event
    {
        uint16_t type;
        uint32_t time;
        clap_id id;
        double value;
        uint32_t flags;
    };

    const clap_output_events_t* list() const { return &events; }
    const std::vector<Event>& received() const { return log; }
    void clear() { log.clear(); }

private:
    std::vector<Event> log;
    clap_output_events_t events;
};

// What a host offers the plug-in. Hosts differ most in how they let a plug-in's own event
// loop run on their main thread, and a scanner's host object offers nothing at all.
enum class HostOffers
{
    everything, // parameters, gui, timer-support and posix-fd-support
    timerOnly,
    fdsOnly,
    noLoop, // parameters and gui, but neither timers nor file descriptors
    nothing,
};

// The host side of one plug-in instance.
class TestHost
{
public:
    explicit TestHost(HostOffers offers = HostOffers::everything);
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    const clap_host_t* host() const { return &clapHost; }

    // The instance this host serves, for its callbacks; set once the plug-in exists.
    void attach(const clap_plugin_t* plugin) { instance = plugin; }

    // Runs the host's main-thread loop for a while: ready file descriptors (on Windows, the
    // thread's window messages), due timers and requested callbacks.
    void pump(int milliseconds);
    // Runs the host's loop until the condition holds, looking every 25 ms, for at most
    // `milliseconds`; whether it came to hold.
    bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 5000);

    int rescanValuesRequests = 0;
    int flushRequests = 0;
    int callbackRequests = 0;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    std::map<int, uint32_t> registeredFds;
    std::map<clap_id, uint32_t> timers; // id -> period

private:
    static const void* CORVANE_CLAP_ABI getExtension(const clap_host_t* host, const char* id);
    static TestHost& self(const clap_host_t* host) { return *static_cast<TestHost*>(host->host_data); }

    clap_host_t clapHost;
    HostOffers offers;
    const clap_plugin_t* instance = nullptr;
    clap_id nextTimer = 1;
};

// A host's memory stream that moves at most `chunk` bytes per call.
class MemoryOutput
{
public:
    explicit MemoryOutput(size_t chunk = SIZE_MAX);
    const clap_ostream_t* stream() const { return &ostream; }
    std::vector<unsigned char> bytes;

private:
    size_t chunk;
    clap_ostream_t ostream;
};

class MemoryInput
{
public:
    MemoryInput(std::vector<unsigned char> data, size_t chunk = SIZE_MAX);
    const clap_istream_t* stream() const { return &istream; }

private:
    std::vector<unsigned char> data;
    size_t position = 0;
    size_t chunk;
    clap_istream_t istream;
};

// JUCE's String::hashCode of an ASCII parameter ID: the rule hosts see parameters under.
uint32_t parameterHash(const std::string& parameterId);

// Plug-in extensions looked up by their ID, typed.
template <typename Extension>
const Extension* extension(const clap_plugin_t* plugin, const char* id)
{
    return static_cast<const Extension*>(plugin->get_extension(plugin, id));
}
} // namespace corvane::clap::testing
