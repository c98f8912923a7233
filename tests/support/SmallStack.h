#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>

namespace corvane::testing
{
// Runs work on a thread of its own whose stack holds `bytes`, and waits for it to end: a host may
// create or use the plug-in on a worker thread, and a thread on Windows gets 1 MB unless its maker
// asks for more. Work that recurses deeper than the stack allows ends the test program, as it would
// end the host. False when the thread could not be started.
inline bool runOnStackOf(size_t bytes, std::function<void()> work)
{
    struct Worker : juce::Thread
    {
        Worker(size_t stackBytes, std::function<void()> toRun)
            : juce::Thread("small stack", stackBytes), body(std::move(toRun))
        {
        }

        void run() override { body(); }

        std::function<void()> body;
    };
    Worker worker(bytes, std::move(work));
    if (!worker.startThread())
        return false;
    return worker.waitForThreadToExit(-1);
}
} // namespace corvane::testing
