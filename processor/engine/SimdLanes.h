#pragma once

#include <cstdint>
#include <xmmintrin.h>

// The engine's lane types and the helpers its lane-wide stages share. A lane type is the
// compiler's vector of 4, 8 or 16 floats: + - * / and comparisons act lane by lane with the
// rounding of the scalar operations, so one source serves every register width and each lane
// gets exactly the bits the scalar code would give.
//
// The helpers are always inlined: they are compiled into sources built for different
// instruction sets, and an out-of-line copy could be shared between them by the linker and so
// run an instruction set the processor lacks.
#define CORVANE_LANE_INLINE [[gnu::always_inline]] inline

namespace corvane
{
template <int Width>
struct LaneTypes;

template <>
struct LaneTypes<4>
{
    typedef float Float __attribute__((vector_size(16)));
    typedef uint32_t Uint __attribute__((vector_size(16)));
};

template <>
struct LaneTypes<8>
{
    typedef float Float __attribute__((vector_size(32)));
    typedef uint32_t Uint __attribute__((vector_size(32)));
};

template <>
struct LaneTypes<16>
{
    typedef float Float __attribute__((vector_size(64)));
    typedef uint32_t Uint __attribute__((vector_size(64)));
};

template <int Width>
using FloatLanesOf = typename LaneTypes<Width>::Float;
template <int Width>
using UintLanesOf = typename LaneTypes<Width>::Uint;

using FloatLanes = FloatLanesOf<4>;

template <typename V>
inline constexpr int laneCount = static_cast<int>(sizeof(V) / sizeof(float));

template <typename V>
CORVANE_LANE_INLINE V splat(float x)
{
    V v;
    for (int i = 0; i < laneCount<V>; ++i)
        v[i] = x;
    return v;
}

CORVANE_LANE_INLINE FloatLanes splatLanes(float x)
{
    return splat<FloatLanes>(x);
}

template <typename V>
CORVANE_LANE_INLINE V absLanes(V x)
{
    using Int = decltype(x < x);
    return reinterpret_cast<V>(reinterpret_cast<Int>(x) & 0x7FFFFFFF);
}

template <typename V = FloatLanes>
CORVANE_LANE_INLINE V loadLanes(const float* p)
{
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <typename V>
CORVANE_LANE_INLINE void storeLanes(float* p, V v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

// True when any lane of a comparison's result is set.
template <typename Mask>
CORVANE_LANE_INLINE bool anyLane(Mask m)
{
    if constexpr (sizeof(Mask) == 64)
        return anyLane(__builtin_shufflevector(m, m, 0, 1, 2, 3, 4, 5, 6, 7)
                       | __builtin_shufflevector(m, m, 8, 9, 10, 11, 12, 13, 14, 15));
    else if constexpr (sizeof(Mask) == 32)
        return anyLane(__builtin_shufflevector(m, m, 0, 1, 2, 3) | __builtin_shufflevector(m, m, 4, 5, 6, 7));
    else
        return _mm_movemask_ps(reinterpret_cast<__m128>(m)) != 0;
}

template <typename Mask>
CORVANE_LANE_INLINE bool allLanes(Mask m)
{
    return !anyLane(~m);
}

// Transposes four registers: rows[r][c] becomes rows[c][r].
CORVANE_LANE_INLINE void transposeLanes(FloatLanes (&rows)[4])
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
} // namespace corvane
