#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace corvane::testing
{
// Frequency from the spacing of rising zero crossings, interpolated between samples, over
// samples [from, to): precise to a few millihertz for a steady tone of a second or so.
inline double measuredFrequency(const std::vector<float>& x, size_t from, size_t to, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double at = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = at;
            else
                ++crossings;
            last = at;
        }
    }
    return crossings > 0 ? crossings * sampleRate / (last - first) : 0.0;
}

// The largest magnitude over samples [from, to), or to the end.
inline float peak(const std::vector<float>& x, size_t from, size_t to)
{
    float m = 0.0f;
    for (size_t i = from; i < to && i < x.size(); ++i)
        m = std::max(m, std::abs(x[i]));
    return m;
}

inline float peak(const std::vector<float>& x, size_t from)
{
    return peak(x, from, x.size());
}
} // namespace corvane::testing
