#pragma once

#include <ctime>

namespace corvane::bench
{
// The CPU time this thread has used, in seconds: what one core spent, whatever else runs.
inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
} // namespace corvane::bench
