#pragma once

#include "processor/engine/SimdLanes.h"

#include <cstdint>

// The engine's own exponentials, logarithm, sine, cosine and tangent, lane by lane. They use only
// + - * /, comparisons, selects, bit operations and exact integer conversions, each lane on its
// own and in a fixed order, so every register width, every instruction set and every system gives
// the same bits; scalar code calls them on one lane (engineExp2 and the others below). Ranges are
// reduced exactly (Cody-Waite splits of the constants, or reflections that Sterbenz's lemma makes
// exact) down to a small interval where a polynomial takes over. The polynomials are
// Chebyshev-node least-squares fits (mpmath's chebyfit, 40 digits) of the named function on the
// named interval, rounded to float; the largest errors are in the accuracy tests.
//
// Results stay normal floats: arguments are clamped where a result would leave the normal range,
// which no caller comes near, so flush-to-zero and denormals-are-zero change nothing here.
namespace corvane
{
// The nearest integer to x (halves to even), for |x| < 2^22: 1.5 * 2^23 added leaves no bits of
// x's fraction in the sum.
template <typename V>
CORVANE_LANE_INLINE V roundLanes(V x)
{
    const V magic = splat<V>(12582912.0f);
    return (x + magic) - magic;
}

// x limited to lo .. hi, lane by lane, as std::clamp limits it.
template <typename V>
CORVANE_LANE_INLINE V clampLanes(V x, float lo, float hi)
{
    const V low = splat<V>(lo), high = splat<V>(hi);
    return x < low ? low : (high < x ? high : x);
}

// e^r for |r| <= ln 2 / 2, times 2^n for a whole n with 2^n e^r a normal float:
// e^r = 1 + r + r^2 P(r), P a degree-4 fit of (e^r - 1 - r) / r^2 on |r| <= 0.3467
// (error 6.5e-8 in P, so below 1e-8 in e^r). The power of two is added to the exponent bits.
template <typename V>
CORVANE_LANE_INLINE V scaledExpOfReduced(V r, V n)
{
    using Int = decltype(r < r);
    V p = splat<V>(1.39261980e-3f);
    p = p * r + 8.36319011e-3f;
    p = p * r + 4.16665562e-2f;
    p = p * r + 1.66665763e-1f;
    p = p * r + 0.5f;
    const V e = 1.0f + (r + (r * r) * p);
    return reinterpret_cast<V>(reinterpret_cast<Int>(e) + (__builtin_convertvector(n, Int) << 23));
}

// 2^x. Beyond -125 .. 127 it holds at the end values.
template <typename V>
CORVANE_LANE_INLINE V exp2Lanes(V x)
{
    const V clamped = clampLanes(x, -125.0f, 127.0f);
    const V n = roundLanes(clamped);
    // clamped - n is exact; 0.693147182 is ln 2 in float.
    return scaledExpOfReduced((clamped - n) * 0.693147182f, n);
}

// e^x. Beyond -86.5 .. 88 it holds at the end values (2.7e-38 and 1.7e38).
template <typename V>
CORVANE_LANE_INLINE V expLanes(V x)
{
    const V clamped = clampLanes(x, -86.5f, 88.0f);
    // n = round(x / ln 2); ln 2 = 355/512 - 2.12194442e-4, and n times 355/512 (9 bits) is exact.
    const V n = roundLanes(clamped * 1.44269502f);
    const V r = (clamped - n * 0.693359375f) - n * -2.12194442e-4f;
    return scaledExpOfReduced(r, n);
}

// 10^x. Beyond -37.5 .. 38 it holds at the end values.
template <typename V>
CORVANE_LANE_INLINE V pow10Lanes(V x)
{
    const V clamped = clampLanes(x, -37.5f, 38.0f);
    // n = round(x log2 10); log10 2 = 1233/4096 + 4.60503907e-6, and n times 1233/4096 (11 bits)
    // is exact; the remainder, at most log10(2) / 2, becomes natural units (ln 10 = 2.30258512).
    const V n = roundLanes(clamped * 3.32192802f);
    const V r = ((clamped - n * 0.301025390625f) - n * 4.60503907e-6f) * 2.30258512f;
    return scaledExpOfReduced(r, n);
}

// log2 x for positive normal x: x = 2^e m with m in [sqrt(1/2), sqrt(2)), and with
// s = (m - 1) / (m + 1), log2 m = s L(s^2), L a degree-3 fit of log2((1 + s) / (1 - s)) / s on
// |s| <= (sqrt 2 - 1) / (sqrt 2 + 1) (error 2e-9 in L).
template <typename V>
CORVANE_LANE_INLINE V log2Lanes(V x)
{
    using Int = decltype(x < x);
    const Int bits = reinterpret_cast<Int>(x);
    V m = reinterpret_cast<V>((bits & 0x007FFFFF) | 0x3F800000); // x's mantissa in [1, 2)
    Int e = (bits >> 23) - 127;
    const Int high = m > splat<V>(1.41421354f); // sqrt 2
    m = high ? 0.5f * m : m;
    e = e - high; // a true comparison is -1
    const V s = (m - 1.0f) / (m + 1.0f);
    const V z = s * s;
    V p = splat<V>(4.31717724e-1f);
    p = p * z + 5.76715171e-1f;
    p = p * z + 9.61798847e-1f;
    p = p * z + 2.88539004f;
    return __builtin_convertvector(e, V) + s * p;
}

// sin(pi v) for |v| <= 1/2: v Q(v^2), Q a degree-4 fit of sin(pi sqrt z) / sqrt z on z in [0, 1/4]
// (error 1.4e-8 in Q, which lies between 2 and pi).
template <typename V>
CORVANE_LANE_INLINE V sinHalfTurnsPolynomial(V v)
{
    const V z = v * v;
    V q = splat<V>(7.76559114e-2f);
    q = q * z - 5.98290384e-1f;
    q = q * z + 2.55007744f;
    q = q * z - 5.16771030f;
    q = q * z + 3.14159274f;
    return v * q;
}

// cos(pi v) for |v| <= 1/4: C(v^2), C a degree-4 fit of cos(pi sqrt z) on z in [0, 1/16]
// (error 4.8e-11).
template <typename V>
CORVANE_LANE_INLINE V cosHalfTurnsPolynomial(V v)
{
    const V z = v * v;
    V c = splat<V>(2.31328785e-1f);
    c = c * z - 1.33504450f;
    c = c * z + 4.05870724f;
    c = c * z - 4.93480206f;
    c = c * z + 1.0f;
    return c;
}

// sin(2 pi t), t in turns, |t| < 2^22.
template <typename V>
CORVANE_LANE_INLINE V sinTurnsLanes(V t)
{
    using Int = decltype(t < t);
    // u = 2 (t - round t) in [-1, 1], exactly; beyond |u| = 1/2, sin(pi u) = sin(pi (+-1 - u)), and
    // +-1 - u is exact there.
    const V u = 2.0f * (t - roundLanes(t));
    const V signedOne =
        reinterpret_cast<V>((reinterpret_cast<Int>(u) & int32_t(0x80000000)) | reinterpret_cast<Int>(splat<V>(1.0f)));
    const V v = absLanes(u) > splat<V>(0.5f) ? signedOne - u : u;
    return sinHalfTurnsPolynomial(v);
}

// cos(2 pi t), t in turns, |t| < 2^22: cos(pi a) = sin(pi (1/2 - a)) with a = |2 (t - round t)|.
// 1/2 - a is exact from a = 1/4 on; below, its rounding moves the sine near its flat top only.
template <typename V>
CORVANE_LANE_INLINE V cosTurnsLanes(V t)
{
    return sinHalfTurnsPolynomial(0.5f - absLanes(2.0f * (t - roundLanes(t))));
}

// tan(pi h) for h in [0, 1/2): sine over cosine at h, or from h = 1/4 on cosine over sine at
// 1/2 - h (exact there), so both polynomials stay within |v| <= 1/4.
template <typename V>
CORVANE_LANE_INLINE V tanHalfTurnsLanes(V h)
{
    const auto swap = h > splat<V>(0.25f);
    const V v = swap ? 0.5f - h : h;
    const V s = sinHalfTurnsPolynomial(v);
    const V c = cosHalfTurnsPolynomial(v);
    return (swap ? c : s) / (swap ? s : c);
}

// The same functions for one value, computed on one lane.
CORVANE_LANE_INLINE float engineExp2(float x)
{
    return exp2Lanes(splatLanes(x))[0];
}

CORVANE_LANE_INLINE float engineExp(float x)
{
    return expLanes(splatLanes(x))[0];
}

CORVANE_LANE_INLINE float enginePow10(float x)
{
    return pow10Lanes(splatLanes(x))[0];
}

CORVANE_LANE_INLINE float engineLog2(float x)
{
    return log2Lanes(splatLanes(x))[0];
}

CORVANE_LANE_INLINE float engineSinTurns(float t)
{
    return sinTurnsLanes(splatLanes(t))[0];
}

CORVANE_LANE_INLINE float engineCosTurns(float t)
{
    return cosTurnsLanes(splatLanes(t))[0];
}

CORVANE_LANE_INLINE float engineTanHalfTurns(float h)
{
    return tanHalfTurnsLanes(splatLanes(h))[0];
}
} // namespace corvane
