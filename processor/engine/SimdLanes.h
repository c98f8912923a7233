#pragma once

#include <xmmintrin.h>

#include <cstdint>

// The engine's lane types and the helpers its lane-wide stages share: the oscillators' unison
// copies and the voices' sources use the compiler's vector type, the voice filter SSE's own.
namespace corvane
{
// Four floats side by side in a 128-bit register; + - * / act lane by lane with the rounding of
// the scalar operations.
using FloatLanes = float __attribute__((vector_size(16)));
using MaskLanes = int32_t __attribute__((vector_size(16)));

inline FloatLanes splatLanes(float x)
{
    return FloatLanes { x, x, x, x };
}

inline FloatLanes absLanes(FloatLanes x)
{
    const MaskLanes magnitude { 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF };
    return reinterpret_cast<FloatLanes>(reinterpret_cast<MaskLanes>(x) & magnitude);
}

inline FloatLanes loadLanes(const float* p)
{
    FloatLanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// Transposes four registers: rows[r][c] becomes rows[c][r].
inline void transposeLanes(FloatLanes (&rows)[4])
{
    const FloatLanes a = __builtin_shufflevector(rows[0], rows[1], 0, 4, 1, 5);
    const FloatLanes b = __builtin_shufflevector(rows[2], rows[3], 0, 4, 1, 5);
    const FloatLanes c = __builtin_shufflevector(rows[0], rows[1], 2, 6, 3, 7);
    const FloatLanes d = __builtin_shufflevector(rows[2], rows[3], 2, 6, 3, 7);
    rows[0] = __builtin_shufflevector(a, b, 0, 1, 4, 5);
    rows[1] = __builtin_shufflevector(a, b, 2, 3, 6, 7);
    rows[2] = __builtin_shufflevector(c, d, 0, 1, 4, 5);
    rows[3] = __builtin_shufflevector(c, d, 2, 3, 6, 7);
}

// SSE's register type, with its splat and aligned load, for code written with SSE intrinsics.
namespace sse
{
using Lanes = __m128;

inline Lanes splat(float x)
{
    return _mm_set1_ps(x);
}

inline Lanes load(const float* p)
{
    return _mm_load_ps(p);
}
} // namespace sse
} // namespace corvane
