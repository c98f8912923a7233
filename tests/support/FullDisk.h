#pragma once

#include <juce_core/juce_core.h>

#if !JUCE_WINDOWS
 #include <signal.h>
 #include <sys/resource.h>

namespace corvane::testing
{
// While it lives, no file this process writes can grow beyond `bytes`: a write past that point fails
// with EFBIG, as it would on a disk that fills up there. It needs no privileges or mounts, so it runs
// in CI. The signal the kernel sends for such a write, which would end the process, is ignored
// meanwhile; the limit and the signal's handling are restored afterwards.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes = 0)
    {
        SignalAction ignore {};
        ignore.sa_handler = SIG_IGN;
        ignoring = ::sigaction(SIGXFSZ, &ignore, &savedAction) == 0;
        limited = ignoring && ::getrlimit(RLIMIT_FSIZE, &savedLimit) == 0;
        rlimit limit = savedLimit;
        limit.rlim_cur = bytes;
        limited = limited && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }

    ~FullDisk()
    {
        if (limited)
            ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        if (ignoring)
            ::sigaction(SIGXFSZ, &savedAction, nullptr);
    }

    // Whether the limit is in force; a test that relies on it asserts this first.
    bool active() const { return limited; }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    using SignalAction = struct sigaction;

    SignalAction savedAction {};
    rlimit savedLimit {};
    bool ignoring = false;
    bool limited = false;
};
} // namespace corvane::testing
#endif
