#include "plugin/clap/ClapMessageThread.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <poll.h>
 #include <unistd.h>
 #include <vector>
#endif

namespace corvane::clap
{
#if JUCE_LINUX || JUCE_BSD
ClapMessageThread::ClapMessageThread()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // out of descriptors: not running, and the editor is refused
    wakeRead = ends[0];
    wakeWrite = ends[1];

    auto isMessageThread = started.get_future();
    thread = std::thread([this] {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
        started.set_value();
        run();
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
    });
    isMessageThread.wait();
    running.store(true);
}

ClapMessageThread::~ClapMessageThread()
{
    if (!thread.joinable())
        return;
    stopping.store(true);
    wake();
    thread.join();
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    running.store(false);
    ::close(wakeRead);
    ::close(wakeWrite);
}

// Sleeps in poll() on JUCE's descriptors and the wake-up pipe, then runs whatever is ready.
// The descriptors are fetched anew on every pass: JUCE adds one (its X11 connection) or drops
// one either on this thread or under the message-manager lock, while this thread waits inside a
// dispatch, so the next pass sees the change; the listener covers any other thread.
void ClapMessageThread::run()
{
    std::vector<pollfd> descriptors;
    while (!stopping.load())
    {
        descriptors.assign(1, pollfd { wakeRead, POLLIN, 0 });
        for (auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            descriptors.push_back({ fd, POLLIN, 0 });

        if (::poll(descriptors.data(), descriptors.size(), -1) < 0 && errno != EINTR)
            break;
        if (descriptors[0].revents != 0)
        {
            char drained[64];
            while (::read(wakeRead, drained, sizeof(drained)) > 0)
            {
            }
        }

        while (!stopping.load() && juce::dispatchNextMessageOnSystemQueue(true))
        {
        }
    }
}

void ClapMessageThread::fdCallbacksChanged()
{
    wake();
}

void ClapMessageThread::wake() noexcept
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);
}

JuceAccess::JuceAccess()
{
    if (ClapMessageThread::isRunning())
        lock.emplace();
}
#else
JuceAccess::JuceAccess() = default;
#endif
} // namespace corvane::clap
