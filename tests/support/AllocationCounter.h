#pragma once

// Counts the heap allocations a test program makes while counting is on, from every thread and
// from every module loaded into the process. A program that uses it replaces the global
// allocation functions, so it holds no tests that need the ordinary ones: it compiles
// AllocationCounter.cpp for operator new, and CountedCAllocator.cpp as well to count what is
// taken from the C allocator directly (glibc only).
namespace corvane::testing
{
// Counting starts from zero.
void startCountingAllocations();
// Counting stops; the allocations made since the start.
int stopCountingAllocations();

// One allocation, counted while counting is on.
void countAllocation() noexcept;
} // namespace corvane::testing
