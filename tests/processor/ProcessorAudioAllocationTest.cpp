#include "tests/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <new>

// This binary replaces the global allocation functions so that it can count what the audio
// callback allocates; it holds no other tests. JUCE's own containers allocate with malloc rather
// than operator new, so the C allocator is interposed as well (over glibc's own entry points).
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void count()
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size)
{
    count();
    if (void* p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

extern "C" void* malloc(std::size_t size)
{
    count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size)
{
    count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size)
{
    count();
    return __libc_realloc(p, size);
}
extern "C" void* memalign(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    count();
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? ENOMEM : 0;
}

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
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

namespace corvane
{
namespace
{
TEST(RealtimeSafety, ProcessBlockAllocatesNothing)
{
    testing::ProcessorHarness h;
    h.set("o1_uni", 8.0f);
    h.set("o2_uni", 8.0f);
    h.set("noise", 0.5f);
    h.processor->prepareToPlay(44100.0, 512);

    juce::AudioBuffer<float> buffer(2, 4096);
    juce::MidiBuffer midi;
    for (int k = 0; k < 20; ++k)
        midi.addEvent(juce::MidiMessage::noteOn(1 + k % 16, 40 + k, 0.8f), k * 13);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 100);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, 90), 101);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 12000), 102);
    const juce::uint8 sysex[40] {};
    midi.addEvent(juce::MidiMessage::createSysExMessage(sysex, 40), 103); // long events too
    juce::MidiBuffer release;
    for (int k = 0; k < 20; ++k)
        release.addEvent(juce::MidiMessage::noteOff(1, 40 + k), k);
    release.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), 30);
    release.addEvent(juce::MidiMessage::controllerEvent(1, 123, 0), 31);
    h.set("mode", 1.0f);
    juce::MidiBuffer mono = testing::noteOnAt(60);
    mono.addEvent(juce::MidiMessage::noteOn(1, 62, 0.5f), 5);

    juce::MidiBuffer silence; // a new engine holds only silence and skips its work
    juce::MidiBuffer* blocks[] { &silence, &midi, &release, &mono };
    const int sizes[] { 512, 4096, 1, 333 };
    counting = true;
    for (int b = 0; b < static_cast<int>(std::size(blocks)); ++b)
    {
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, sizes[b]);
        h.processor->processBlock(view, *blocks[b]);
    }
    h.processor->reset();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}
} // namespace
} // namespace corvane
