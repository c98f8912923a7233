#pragma once

namespace corvane::bench
{
// Blocks crowded with note events, timed on each way they reach the processor. Prints one row
// per way and workload as a fraction of real time (CPU seconds of this thread per audio
// second), the least of `runs` runs. `only` picks one workload by name, or none of them when
// it names another.
void printEventWorkloads(double seconds, int runs, const char* only);
} // namespace corvane::bench
