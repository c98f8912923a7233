/*
 * Chooses the widest SIMD lane path that both the processor and the operating system support, and
 * returns that path's kernel table. readCpuReport reads the CPUID feature bits and the XCR0
 * register state; cpuReport caches the result on first use. cpuSupports, widestLanePath and
 * laneKernels all build on that report.
 */
#include "processor/engine/LanePaths.h"

#include <cpuid.h>

namespace corvane
{
// Each compiled with its own instruction set (VoiceRendererSse2.cpp, ...Avx2.cpp, ...Avx512.cpp).
extern const LaneKernels sse2LaneKernels;
extern const LaneKernels avx2LaneKernels;
extern const LaneKernels avx512LaneKernels;

namespace
{
struct CpuReport
{
    bool avx2 = false;
    bool avx512 = false;
};

// The register state the operating system saves on a thread switch (XCR0).
uint64_t savedRegisterState()
{
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}

CpuReport readCpuReport()
{
    CpuReport report;
    unsigned a = 0, b = 0, c = 0, d = 0;
    // xgetbv is only executed once OSXSAVE is reported, since the instruction is invalid without
    // it.
    if (!__get_cpuid(1, &a, &b, &c, &d) || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0)
        return report;
    const uint64_t saved = savedRegisterState();
    constexpr uint64_t sseAndAvxState = 0x6; // XMM and the upper halves of YMM
    constexpr uint64_t avx512State = 0xE0;   // the mask registers and the upper ZMM registers
    if ((saved & sseAndAvxState) != sseAndAvxState || !__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return report;
    report.avx2 = (b & bit_AVX2) != 0;
    constexpr unsigned avx512Features = bit_AVX512F | bit_AVX512DQ | bit_AVX512BW | bit_AVX512VL;
    // AVX-512 needs AVX2, all four subsets, and the OS saving the mask and upper ZMM state.
    report.avx512 = report.avx2 && (b & avx512Features) == avx512Features && (saved & avx512State) == avx512State;
    return report;
}

const CpuReport& cpuReport()
{
    // Initialized once, on the first call, so CPUID runs once per process.
    static const CpuReport report = readCpuReport();
    return report;
}
} // namespace

const char* lanePathName(LanePath path)
{
    switch (path)
    {
        case LanePath::avx2: return "AVX2";
        case LanePath::avx512: return "AVX-512";
        // Any value outside the enum falls back to the SSE2 name.
        default: return "SSE2";
    }
}

bool cpuSupports(LanePath path)
{
    switch (path)
    {
        case LanePath::sse2: return true;
        case LanePath::avx2: return cpuReport().avx2;
        case LanePath::avx512: return cpuReport().avx512;
    }
    return false;
}

LanePath widestLanePath()
{
    LanePath widest = LanePath::sse2;
    // allLanePaths runs narrowest to widest, so the last supported path wins.
    for (const LanePath path : allLanePaths)
        if (cpuSupports(path))
            widest = path;
    return widest;
}

const LaneKernels& laneKernels(LanePath path)
{
    switch (path)
    {
        case LanePath::avx2: return avx2LaneKernels;
        case LanePath::avx512: return avx512LaneKernels;
        default: return sse2LaneKernels;
    }
}
} // namespace corvane
