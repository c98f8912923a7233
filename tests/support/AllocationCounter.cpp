#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Memory comes from glibc's own entry point, so that a program which also interposes malloc
// (CountedCAllocator.cpp) counts an operator new once, not twice.
extern "C" void* __libc_malloc(std::size_t);

namespace corvane::testing
{
namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void* allocate(std::size_t size)
{
    countAllocation();
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void startCountingAllocations()
{
    allocations = 0;
    counting = true;
}

int stopCountingAllocations()
{
    counting = false;
    return allocations.load();
}

void countAllocation() noexcept
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace corvane::testing

void* operator new(std::size_t size)
{
    return corvane::testing::allocate(size);
}
void* operator new[](std::size_t size)
{
    return corvane::testing::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return corvane::testing::allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
