/*
 * On Linux and BSD, hands JUCE's event loop to the host's main thread. The constructor picks up
 * the host's descriptor and timer extensions, registers as JUCE's event-loop listener, passes
 * JUCE's descriptors to the host and asks for a 16 ms timer. After that, the host's fd, timer and
 * main-thread callbacks run JUCE's work. The atomic fdsChanged flag links fdCallbacksChanged,
 * which may run on any thread, to syncFileDescriptors, which runs on the main thread. On other
 * platforms every method is empty.
 */
#include "plugin/clap/ClapMessageLoop.h"

#include "plugin/clap/ClapMessageThread.h"

#include <algorithm>

namespace corvane::clap
{
namespace
{
// 60 Hz keeps JUCE's repaints and timers smooth when the host has no file descriptor support.
constexpr uint32_t timerPeriodMs = 16;

// A message handler that keeps posting could hold the host's main thread forever; the rest
// waits for the next tick.
constexpr int maxDispatchesPerTick = 256;

template <typename Extension>
const Extension* hostExtension(const clap_host_t* host, const char* id)
{
    // Yields null when the host or its get_extension is missing, so callers test just one pointer.
    return host != nullptr && host->get_extension != nullptr
             ? static_cast<const Extension*>(host->get_extension(host, id))
             : nullptr;
}
} // namespace

#if JUCE_LINUX || JUCE_BSD
ClapMessageLoop::ClapMessageLoop(const clap_host_t* h) : host(h)
{
    fdSupport = hostExtension<clap_host_posix_fd_support_t>(host, CLAP_EXT_POSIX_FD_SUPPORT);
    timerSupport = hostExtension<clap_host_timer_support_t>(host, CLAP_EXT_TIMER_SUPPORT);

    // An extension that lacks either of its two functions counts as absent, so later calls never
    // test the members one by one.
    if (fdSupport != nullptr && (fdSupport->register_fd == nullptr || fdSupport->unregister_fd == nullptr))
        fdSupport = nullptr;
    if (timerSupport != nullptr
        && (timerSupport->register_timer == nullptr || timerSupport->unregister_timer == nullptr))
        timerSupport = nullptr;

    // While the shared thread runs it stays JUCE's message thread; otherwise the host's main
    // thread takes that role before anything is serviced.
    if (!ClapMessageThread::isRunning())
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    // The listener is registered before the first sync, so a descriptor JUCE adds afterwards still
    // raises fdsChanged.
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
    syncFileDescriptors();

    // A refused timer leaves timerId invalid, which drivenByHost and the destructor read as no
    // timer.
    if (timerSupport != nullptr && !timerSupport->register_timer(host, timerPeriodMs, &timerId))
        timerId = CLAP_INVALID_ID;
}

ClapMessageLoop::~ClapMessageLoop()
{
    juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
    // timerId is only valid when timerSupport was non-null and registration succeeded, so the
    // dereference rests on that.
    if (timerId != CLAP_INVALID_ID)
        timerSupport->unregister_timer(host, timerId);
    if (fdSupport != nullptr)
        for (auto fd : registeredFds)
            fdSupport->unregister_fd(host, fd);
}

void ClapMessageLoop::onFd(int fd)
{
    // The running thread polls these descriptors itself; servicing them here too would run JUCE on
    // two threads.
    if (ClapMessageThread::isRunning())
        return;
    // The role is claimed on every call because it may have passed to the shared thread and back
    // since construction.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
    if (fdsChanged.load())
        syncFileDescriptors();
}

void ClapMessageLoop::onTimer(clap_id id)
{
    if (id == timerId)
        dispatchPending();
}

void ClapMessageLoop::onMainThread()
{
    if (fdsChanged.load())
        syncFileDescriptors();
}

void ClapMessageLoop::dispatchPending()
{
    if (ClapMessageThread::isRunning())
        return;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    // Example: with 300 messages ready, 256 run now and the other 44 wait for the next 16 ms tick.
    for (int i = 0; i < maxDispatchesPerTick && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {
    }
    if (fdsChanged.load())
        syncFileDescriptors();
}

// JUCE adds a descriptor when it opens its X11 connection and may drop it again; this may be
// reported on any thread (our own message thread too), but the host may only be told on its
// main thread.
void ClapMessageLoop::fdCallbacksChanged()
{
    fdsChanged.store(true);
    // On the main thread the sync happens at once. Elsewhere the host is asked for onMainThread,
    // which syncs because the flag is already set.
    if (std::this_thread::get_id() == mainThread)
        syncFileDescriptors();
    else if (host != nullptr && host->request_callback != nullptr)
        host->request_callback(host);
}

void ClapMessageLoop::syncFileDescriptors()
{
    // Cleared before the list is read, so a change reported during the sync sets it again and is
    // not lost.
    fdsChanged.store(false);
    if (fdSupport == nullptr)
        return;

    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    // Sorted so each previously registered descriptor can be found by binary search.
    std::sort(wanted.begin(), wanted.end());

    // Example: registered {5, 7}, wanted {7, 9}. 5 is unregistered, 7 is kept without asking the
    // host, and 9 is registered; the result is {7, 9}, or {7} if the host refuses 9.
    for (auto fd : registeredFds)
        if (!std::binary_search(wanted.begin(), wanted.end(), fd))
            fdSupport->unregister_fd(host, fd);

    std::vector<int> nowRegistered;
    for (auto fd : wanted)
    {
        const bool known = std::find(registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end();
        // A refused descriptor is left out of the list, so the next sync offers it again.
        if (known || fdSupport->register_fd(host, fd, CLAP_POSIX_FD_READ))
            nowRegistered.push_back(fd);
    }
    registeredFds = std::move(nowRegistered);
}

bool ClapMessageLoop::drivenByHost() const noexcept
{
    return !registeredFds.empty() || timerId != CLAP_INVALID_ID;
}
#else
// Here the platform's loop reaches JUCE, so the host callbacks do nothing and drivenByHost reports
// true.
ClapMessageLoop::ClapMessageLoop(const clap_host_t* h) : host(h) {}
ClapMessageLoop::~ClapMessageLoop() = default;
bool ClapMessageLoop::drivenByHost() const noexcept
{
    return true;
}
void ClapMessageLoop::onFd(int) {}
void ClapMessageLoop::onTimer(clap_id) {}
void ClapMessageLoop::onMainThread() {}
void ClapMessageLoop::dispatchPending() {}
void ClapMessageLoop::syncFileDescriptors() {}
#endif
} // namespace corvane::clap
