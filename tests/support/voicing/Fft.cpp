#include "tests/support/voicing/Fft.h"

#include <cmath>
#include <numbers>

namespace corvane::voicing
{
namespace
{
// In-place iterative radix-2 transform.
void transform(std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto a = x[start + k];
                const auto b = x[start + k + length / 2] * w;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}
} // namespace

std::vector<double> hannPowerSpectrum(const float* samples, size_t n)
{
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        x[i] = { w * samples[i], 0.0 };
    }
    transform(x);
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k)
        power[k] = std::norm(x[k]);
    return power;
}

void addPowerSpectrum(std::vector<double>& sum, const std::vector<double>& channel)
{
    if (sum.empty())
        sum.assign(channel.size(), 0.0);
    for (size_t k = 0; k < sum.size() && k < channel.size(); ++k)
        sum[k] += channel[k];
}
} // namespace corvane::voicing
