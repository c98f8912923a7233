#pragma once

#include "plugin/clap/ClapExtensionsAbi.h"
#include "plugin/clap/JuceLinuxEventLoop.h"

#include <thread>
#include <vector>

namespace corvane::clap
{
// On Linux, JUCE's message loop (its message queue and the X11 connection) lives on file
// descriptors that nobody polls inside a plug-in. This class hands them to the host's own
// event loop (posix-fd-support) and services them from a host timer as well (timer-support),
// so JUCE's messages, timers and windows run on the host's main thread, which is also JUCE's
// message thread. While our own message thread runs (for a host elsewhere in the process that
// offers neither), that thread services them and this class stands aside. Elsewhere the
// platform's message loop already reaches JUCE and this class does nothing.
class ClapMessageLoop
#if JUCE_LINUX || JUCE_BSD
    : private juce::LinuxEventLoopInternal::Listener
#endif
{
public:
    // Main thread, after JUCE is initialised.
    explicit ClapMessageLoop(const clap_host_t* host);
    ~ClapMessageLoop();

    // False when the host offers neither file descriptors nor timers (or refused both): an
    // editor then needs our own message thread.
    bool drivenByHost() const noexcept;

    void onFd(int fd);
    void onTimer(clap_id timerId);
    void onMainThread(); // the host's answer to request_callback

private:
    // Main thread: runs every JUCE message that is ready now.
    void dispatchPending();
#if JUCE_LINUX || JUCE_BSD
    void fdCallbacksChanged() override;
#endif
    void syncFileDescriptors();

    const clap_host_t* host;
    const std::thread::id mainThread = std::this_thread::get_id();
    const clap_host_posix_fd_support_t* fdSupport = nullptr;
    const clap_host_timer_support_t* timerSupport = nullptr;
    std::vector<int> registeredFds;
    clap_id timerId = CLAP_INVALID_ID;
    std::atomic<bool> fdsChanged { false };
};
} // namespace corvane::clap
