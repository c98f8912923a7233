#pragma once

#include "plugin/clap/JuceLinuxEventLoop.h"

#include <atomic>
#include <future>
#include <optional>
#include <thread>

namespace corvane::clap
{
#if JUCE_LINUX || JUCE_BSD
// JUCE's message thread for editors whose host drives no loop of ours (it offers neither
// timer-support nor posix-fd-support, or refused both). It waits on JUCE's file descriptors and
// runs JUCE's Linux event loop, as JUCE's own Linux plug-in clients do when the host gives them
// no run loop. There is one JUCE per process, so every instance shares one such thread: hold a
// juce::SharedResourcePointer to it while an editor needs it. Made and released on the host's
// main thread only.
class ClapMessageThread final : private juce::LinuxEventLoopInternal::Listener
{
public:
    // Returns once the new thread is JUCE's message thread.
    ClapMessageThread();
    // Returns once the thread has ended; the calling (host main) thread is JUCE's message thread again.
    ~ClapMessageThread() override;

    ClapMessageThread(const ClapMessageThread&) = delete;
    ClapMessageThread& operator=(const ClapMessageThread&) = delete;

    // True while the thread is JUCE's message thread: host-driven loops then stand aside, and
    // host calls reach JUCE only under the message-manager lock.
    static bool isRunning() noexcept { return running.load(); }

private:
    void run();
    void fdCallbacksChanged() override;
    void wake() noexcept;

    static inline std::atomic<bool> running { false };
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<bool> stopping { false };
    std::promise<void> started; // kept beside the thread: it is still inside set_value() when the waiter wakes
    std::thread thread;
};
#endif

// Held by every host main-thread call that touches JUCE (init, destroy, state, the editor).
// While our own message thread runs, it holds JUCE's message-manager lock, so JUCE never runs
// on two threads at once; otherwise the host's main thread is JUCE's message thread and it
// does nothing. It may be nested.
class JuceAccess
{
public:
    JuceAccess();

private:
    std::optional<juce::MessageManagerLock> lock;
};
} // namespace corvane::clap
