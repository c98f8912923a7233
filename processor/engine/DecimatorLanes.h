#pragma once

#include "processor/engine/Decimator.h"
#include "processor/engine/LaneTarget.h"
#include "processor/engine/SimdLanes.h"
#include "processor/engine/SynthEngine.h"

// The 2:1 decimation with output samples side by side: each lane runs one output's 63-term sum
// in tap order, as the plain loop does, over a straight copy of the window.
namespace corvane::CORVANE_LANE_TARGET
{
template <int Width>
void decimateChannel(Decimator& d, const float* in, float* out, int n)
{
    using V = FloatLanesOf<Width>;
    // The window of output i is x[2i + 2 .. 2i + 64], where x holds the last 63 samples (oldest
    // first) and then the 2n new ones. Split into even and odd samples, tap k of every output in
    // a register is one straight load: even taps read even[i + 1 + k/2], odd ones odd[i + (k+1)/2].
    constexpr int half = decimatorTaps / 2; // 31
    alignas(64) float even[half + 1 + maxSubBlock + Width] {}, odd[half + 1 + maxSubBlock + Width] {};
    const float* history = d.history + d.position;
    for (int j = 0; j < half; ++j)
    {
        even[j] = history[2 * j];
        odd[j] = history[2 * j + 1];
    }
    even[half] = history[2 * half];
    // The new samples follow at x[63]: an odd position first.
    for (int j = 0; j < n; ++j)
    {
        odd[half + j] = in[2 * j];
        even[half + 1 + j] = in[2 * j + 1];
    }
    for (int i0 = 0; i0 < n; i0 += Width)
    {
        const float* e = even + i0 + 1;
        const float* o = odd + i0 + 1;
        V acc = splat<V>(0.0f);
        for (int k = 0; k < 2 * half; k += 2)
        {
            acc = acc + d.taps[k] * loadLanes<V>(e + k / 2);
            acc = acc + d.taps[k + 1] * loadLanes<V>(o + k / 2);
        }
        acc = acc + d.taps[2 * half] * loadLanes<V>(e + half);
        for (int j = 0; j < Width && i0 + j < n; ++j)
            out[i0 + j] = acc[j];
    }
    // The history keeps every sample twice, so the window never wraps.
    for (int m = 0; m < 2 * n; ++m)
    {
        d.history[d.position] = d.history[d.position + decimatorTaps] = in[m];
        if (++d.position == decimatorTaps)
            d.position = 0;
    }
}

template <int Width>
void decimateLanes(Decimator& left, Decimator& right, const float* inLeft, const float* inRight, float* outLeft,
                   float* outRight, int n)
{
    decimateChannel<Width>(left, inLeft, outLeft, n);
    decimateChannel<Width>(right, inRight, outRight, n);
}
} // namespace corvane::CORVANE_LANE_TARGET
