#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Memory comes from glibc's own entry point, so that a program which also interposes malloc
// (CountedCAllocator.cpp) counts an operator new once, not twice. Under AddressSanitizer malloc
// is the sanitizer's, which alone may free and check the memory; no such program is built there.
#if defined(__SANITIZE_ADDRESS__)
 #define CORVANE_ALLOCATE_WITH_MALLOC 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define CORVANE_ALLOCATE_WITH_MALLOC 1
 #endif
#endif
#if !defined(CORVANE_ALLOCATE_WITH_MALLOC)
extern "C" void* __libc_malloc(std::size_t);
#endif

namespace corvane::testing
{
namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void* allocate(std::size_t size)
{
    countAllocation();
#if defined(CORVANE_ALLOCATE_WITH_MALLOC)
    if (void* p = std::malloc(size == 0 ? 1 : size))
#else
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
#endif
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
