/*
 * Implements the test host's side of the CLAP ABI: event lists that the plug-in reads and writes,
 * the host object and the host extensions it hands out, a main-thread loop, and memory streams.
 * Each C callback finds its C++ object through a ctx or host_data pointer set to the object
 * itself, so these objects must stay where they are while the plug-in holds their structs. Host
 * extensions record the plug-in's requests in TestHost's counters and maps. pump() then serves
 * those requests: ready file descriptors or window messages, timers and main-thread callbacks.
 */
#include "tests/host/clap/ClapTestHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#if defined(_WIN32)
 #include <windows.h>
#else
 #include <poll.h>
#endif

namespace corvane::clap::testing
{
// ---- input events

InputEvents::InputEvents()
{
    // Ties the list to this object, which must outlive every use of list().
    events.ctx = this;
    events.size = [](const clap_input_events_t* list) {
        return static_cast<uint32_t>(static_cast<const InputEvents*>(list->ctx)->storage.size());
    };
    events.get = [](const clap_input_events_t* list, uint32_t index) -> const clap_event_header_t* {
        auto& storage = static_cast<const InputEvents*>(list->ctx)->storage;
        // An index past the end gives nullptr rather than reading out of range.
        return index < storage.size() ? reinterpret_cast<const clap_event_header_t*>(storage[index].data()) : nullptr;
    };
}

template <typename Event>
void InputEvents::append(const Event& event)
{
    // Each event gets its own byte buffer, so events of different sizes sit in one list.
    std::vector<unsigned char> bytes(sizeof(Event));
    std::memcpy(bytes.data(), &event, sizeof(Event));
    storage.push_back(std::move(bytes));
}

namespace
{
template <typename Event>
Event makeEvent(uint16_t type, uint32_t time, uint16_t spaceId = CLAP_CORE_EVENT_SPACE_ID)
{
    Event event;
    // Zeroing first leaves every field that the builders do not set, and any padding, at zero.
    std::memset(&event, 0, sizeof(event));
    // The header's size is the full event struct; its flags are 0.
    event.header = { static_cast<uint32_t>(sizeof(Event)), time, spaceId, type, 0 };
    return event;
}
} // namespace

InputEvents& InputEvents::noteOn(uint32_t time, int16_t key, double velocity, int16_t channel, int32_t noteId)
{
    auto event = makeEvent<clap_event_note_t>(CLAP_EVENT_NOTE_ON, time);
    event.note_id = noteId;
    event.port_index = 0;
    event.channel = channel;
    event.key = key;
    event.velocity = velocity;
    append(event);
    return *this;
}

InputEvents& InputEvents::noteOff(uint32_t time, int16_t key, int16_t channel, int32_t noteId)
{
    auto event = makeEvent<clap_event_note_t>(CLAP_EVENT_NOTE_OFF, time);
    event.note_id = noteId;
    event.port_index = 0;
    event.channel = channel;
    event.key = key;
    event.velocity = 0.5;
    append(event);
    return *this;
}

InputEvents& InputEvents::midi(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)
{
    auto event = makeEvent<clap_event_midi_t>(CLAP_EVENT_MIDI, time);
    event.port_index = 0;
    event.data[0] = status;
    event.data[1] = data1;
    event.data[2] = data2;
    append(event);
    return *this;
}

InputEvents& InputEvents::paramValue(uint32_t time, clap_id id, double value, uint16_t spaceId)
{
    auto event = makeEvent<clap_event_param_value_t>(CLAP_EVENT_PARAM_VALUE, time, spaceId);
    event.param_id = id;
    // Each -1 is CLAP's wildcard, so the value applies to the parameter as a whole rather than to
    // one note, port, channel or key.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    append(event);
    return *this;
}

// ---- output events

OutputEvents::OutputEvents()
{
    events.ctx = this;
    events.try_push = [](const clap_output_events_t* list, const clap_event_header_t* header) {
        auto& log = static_cast<OutputEvents*>(list->ctx)->log;
        // Events other than parameter values and gestures are logged with CLAP_INVALID_ID and a
        // value of 0.
        Event event { header->type, header->time, CLAP_INVALID_ID, 0.0, header->flags };
        if (header->type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto& value = *reinterpret_cast<const clap_event_param_value_t*>(header);
            event.id = value.param_id;
            event.value = value.value;
        }
        else if (header->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header->type == CLAP_EVENT_PARAM_GESTURE_END)
        {
            event.id = reinterpret_cast<const clap_event_param_gesture_t*>(header)->param_id;
        }
        log.push_back(event);
        // Every push is accepted, so the plug-in never sees a full queue.
        return true;
    };
}

// ---- the host

namespace
{
const clap_host_params_t hostParams {
    [](const clap_host_t* host, uint32_t flags) {
        // Only the rescan-values flag is counted; other rescan flags are ignored.
        if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0)
            ++static_cast<TestHost*>(host->host_data)->rescanValuesRequests;
    },
    [](const clap_host_t*, clap_id, uint32_t) {},
    [](const clap_host_t* host) { ++static_cast<TestHost*>(host->host_data)->flushRequests; },
};

// Resize requests are recorded and granted, while requests to show or hide the window are refused.
const clap_host_gui_t hostGui {
    [](const clap_host_t*) {},
    [](const clap_host_t* host, uint32_t width, uint32_t height) {
        static_cast<TestHost*>(host->host_data)->resizeRequests.emplace_back(width, height);
        return true;
    },
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*, bool) {},
};

const clap_host_posix_fd_support_t hostFds {
    [](const clap_host_t* host, int fd, uint32_t flags) {
        // Registering an fd that is already registered fails, because emplace leaves the map
        // unchanged.
        return static_cast<TestHost*>(host->host_data)->registeredFds.emplace(fd, flags).second;
    },
    [](const clap_host_t* host, int fd, uint32_t flags) {
        auto& fds = static_cast<TestHost*>(host->host_data)->registeredFds;
        if (fds.count(fd) == 0)
            return false;
        // Only an fd that is already registered can have its flags changed.
        fds[fd] = flags;
        return true;
    },
    [](const clap_host_t* host, int fd) {
        return static_cast<TestHost*>(host->host_data)->registeredFds.erase(fd) == 1;
    },
};
} // namespace

TestHost::TestHost(HostOffers hostOffers) : offers(hostOffers)
{
    // Zeroing leaves every member that is not set below null.
    std::memset(&clapHost, 0, sizeof(clapHost));
    clapHost.clap_version = CLAP_VERSION;
    clapHost.host_data = this;
    clapHost.name = "Corvane test host";
    clapHost.vendor = "Corvane Audio";
    clapHost.url = "";
    clapHost.version = "1.0";
    clapHost.get_extension = getExtension;
    clapHost.request_restart = [](const clap_host_t*) {};
    clapHost.request_process = [](const clap_host_t*) {};
    // Requests are only counted here; pump() serves them later on the calling thread.
    clapHost.request_callback = [](const clap_host_t* host) { ++self(host).callbackRequests; };
}

const void* CORVANE_CLAP_ABI TestHost::getExtension(const clap_host_t* host, const char* id)
{
    // Timer ids are counted up from nextTimer, which starts at 1, so the first timer gets id 1,
    // the next 2, and ids are never reused.
    static const clap_host_timer_support_t timerSupport {
        [](const clap_host_t* h, uint32_t period, clap_id* timerId) {
            auto& me = self(h);
            *timerId = me.nextTimer++;
            me.timers[*timerId] = period;
            return true;
        },
        [](const clap_host_t* h, clap_id timerId) { return self(h).timers.erase(timerId) == 1; },
    };

    const auto offers = self(host).offers;
    // A host that offers nothing answers null even for params and gui. noLoop reaches only the
    // params and gui checks, because both loop extensions below exclude it.
    if (offers == HostOffers::nothing)
        return nullptr;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0)
        return &hostParams;
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &hostGui;
    if ((offers == HostOffers::everything || offers == HostOffers::fdsOnly)
        && std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &hostFds;
    if ((offers == HostOffers::everything || offers == HostOffers::timerOnly)
        && std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &timerSupport;
    return nullptr;
}

void TestHost::pump(int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // The loop body is a do-while, so even a 0 ms pump makes one full pass.
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    const auto* fdSupport =
        instance != nullptr ? extension<clap_plugin_posix_fd_support_t>(instance, CLAP_EXT_POSIX_FD_SUPPORT) : nullptr;
    const auto* timerSupport =
        instance != nullptr ? extension<clap_plugin_timer_support_t>(instance, CLAP_EXT_TIMER_SUPPORT) : nullptr;

    do
    {
#if defined(_WIN32)
        // JUCE's messages and windows live on this thread's Win32 queue: a host's own message
        // loop dispatches them.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        (void)fdSupport;
#else
        std::vector<pollfd> fds;
        for (auto [fd, flags] : registeredFds)
            fds.push_back({ fd, POLLIN, 0 });
        ::poll(fds.data(), fds.size(), 5);
        for (auto& pfd : fds)
            if ((pfd.revents & POLLIN) != 0 && fdSupport != nullptr)
                fdSupport->on_fd(instance, pfd.fd, CLAP_POSIX_FD_READ);
#endif

        // Timers fire on every pass; the pass is short enough for the periods plug-ins ask for.
        if (timerSupport != nullptr)
            for (auto [timerId, period] : std::map<clap_id, uint32_t>(timers))
                timerSupport->on_timer(instance, timerId);

        while (callbackRequests > 0 && instance != nullptr)
        {
            // The count is lowered before the call, so a callback requested inside on_main_thread
            // is served in the same pass.
            --callbackRequests;
            instance->on_main_thread(instance);
        }
    } while (Clock::now() < end);
}

bool TestHost::pumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    // The condition is tested only after each 25 ms pump: with the default 5000 ms that is at most
    // 200 passes. A limit of 0 or less returns false without pumping.
    for (int waited = 0; waited < milliseconds; waited += 25)
    {
        pump(25);
        if (condition())
            return true;
    }
    return false;
}

// ---- streams

MemoryOutput::MemoryOutput(size_t c) : chunk(c)
{
    ostream.ctx = this;
    ostream.write = [](const clap_ostream_t* stream, const void* buffer, uint64_t size) -> int64_t {
        auto& me = *static_cast<MemoryOutput*>(stream->ctx);
        // Accepts at most chunk bytes and reports how many it took; with chunk 17, writing 40
        // bytes takes 17, and the plug-in must write again for the rest.
        const auto n = std::min<uint64_t>(size, me.chunk);
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        me.bytes.insert(me.bytes.end(), bytes, bytes + n);
        return static_cast<int64_t>(n);
    };
}

MemoryInput::MemoryInput(std::vector<unsigned char> d, size_t c) : data(std::move(d)), chunk(c)
{
    istream.ctx = this;
    istream.read = [](const clap_istream_t* stream, void* buffer, uint64_t size) -> int64_t {
        auto& me = *static_cast<MemoryInput*>(stream->ctx);
        // Once position reaches the end, n is 0, which tells the reader that the stream has ended.
        const auto n = std::min<uint64_t>({ size, me.chunk, me.data.size() - me.position });
        if (n > 0) // an empty stream's data() may be null, which memcpy never accepts
            std::memcpy(buffer, me.data.data() + me.position, n);
        me.position += n;
        return static_cast<int64_t>(n);
    };
}

uint32_t parameterHash(const std::string& parameterId)
{
    uint32_t hash = 0;
    for (unsigned char c : parameterId)
        hash = 31u * hash + c;
    return hash;
}
} // namespace corvane::clap::testing
