#include "processor/engine/Decimator.h"

#include "processor/engine/LanePaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// sin(m pi / 2) / (m pi), the ideal half-band low-pass: sin(m pi / 2) is 0 for even m and +-1 for
// odd m, so no sine is taken (a library's sine of m pi / 2 leaves a different tiny rest on every
// system).
double idealHalfband(int m)
{
    if (m == 0)
        return 0.5;
    if (m % 2 == 0)
        return 0.0;
    const double sign = ((m % 4) + 4) % 4 == 1 ? 1.0 : -1.0;
    return sign / (m * std::numbers::pi);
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
        const double ideal = idealHalfband(m);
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
    laneKernels(LanePath::sse2).decimate(left, right, inLeft, inRight, outLeft, outRight, n);
}

bool isSilent(const Decimator& decimator)
{
    // The first copy holds each of the last 63 samples once; any bit but a sign makes a sample
    // other than zero.
    uint32_t bits = 0;
    for (int k = 0; k < decimatorTaps; ++k)
    {
        uint32_t sample;
        std::memcpy(&sample, &decimator.history[k], sizeof sample);
        bits |= sample << 1;
    }
    return bits == 0;
}

void skipSilence(Decimator& decimator, int n)
{
    decimator.position = (decimator.position + 2 * n) % decimatorTaps;
}

} // namespace corvane
