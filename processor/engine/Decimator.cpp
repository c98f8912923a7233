#include "processor/engine/Decimator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane
{
namespace
{
// The modified Bessel function I0 by its power series; the terms fall fast for x = 8, so the
// sum stops once a term no longer matters at double precision.
double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    const double half = x / 2.0;
    for (int k = 1; k <= 49; ++k)
    {
        const double ratio = half / k;
        term *= ratio * ratio;
        sum += term;
        if (term < 1e-12 * sum)
            break;
    }
    return sum;
}

inline void push(Decimator& d, float x)
{
    d.history[d.position] = x;
    d.history[d.position + decimatorTaps] = x;
    if (++d.position == decimatorTaps)
        d.position = 0;
}
} // namespace

void designHalfbandFir(float (&taps)[decimatorTaps])
{
    constexpr int centre = decimatorTaps / 2;
    constexpr double beta = 8.0;
    const double i0Beta = besselI0(beta);
    double h[decimatorTaps];
    double sum = 0.0;
    for (int n = 0; n < decimatorTaps; ++n)
    {
        const int m = n - centre;
        const double ideal = m == 0 ? 0.5 : std::sin(m * std::numbers::pi / 2.0) / (m * std::numbers::pi);
        const double r = static_cast<double>(m) / centre;
        const double window = besselI0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / i0Beta;
        h[n] = ideal * window;
        sum += h[n];
    }
    for (int n = 0; n < decimatorTaps; ++n)
        taps[n] = static_cast<float>(h[n] / sum);
}

void clearDecimator(Decimator& decimator)
{
    for (float& x : decimator.history)
        x = 0.0f;
    decimator.position = 0;
}

void decimate(Decimator& left, Decimator& right, const float* inLeft, const float* inRight, float* outLeft,
              float* outRight, int n)
{
    for (int i = 0; i < n; ++i)
    {
        push(left, inLeft[2 * i]);
        push(left, inLeft[2 * i + 1]);
        push(right, inRight[2 * i]);
        push(right, inRight[2 * i + 1]);
        // After the pushes `position` is the oldest of the last 63 samples. The two channels'
        // sums run side by side, each in tap order.
        const float* windowLeft = left.history + left.position;
        const float* windowRight = right.history + right.position;
        float accLeft = 0.0f, accRight = 0.0f;
        for (int k = 0; k < decimatorTaps; ++k)
        {
            accLeft += left.taps[k] * windowLeft[k];
            accRight += right.taps[k] * windowRight[k];
        }
        outLeft[i] = accLeft;
        outRight[i] = accRight;
    }
}

bool isSilent(const Decimator& decimator)
{
    // The first copy holds each of the last 63 samples once.
    for (int k = 0; k < decimatorTaps; ++k)
        if (decimator.history[k] != 0.0f)
            return false;
    return true;
}

void skipSilence(Decimator& decimator, int n)
{
    decimator.position = (decimator.position + 2 * n) % decimatorTaps;
}

} // namespace corvane
