#include "tests/support/voicing/Fft.h"

#include <cmath>
#include <numbers>

namespace corvane::voicing
{
PowerSpectrum::PowerSpectrum(size_t frameSize)
    : window(frameSize), rotations(frameSize / 2), scratch(frameSize), power(frameSize / 2 + 1)
{
    const double n = static_cast<double>(frameSize);
    for (size_t i = 0; i < frameSize; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
    for (size_t k = 0; k < rotations.size(); ++k)
        rotations[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / n);
}

const std::vector<double>& PowerSpectrum::ofStereo(const float* left, const float* right)
{
    // Both channels in one complex transform, left as the real part and right as the imaginary.
    const size_t n = window.size();
    for (size_t i = 0; i < n; ++i)
        scratch[i] = { window[i] * left[i], window[i] * right[i] };

    for (size_t i = 1, j = 0; i < n; ++i) // in-place radix-2: bit-reversed order first
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(scratch[i], scratch[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const size_t stride = n / length;
        for (size_t start = 0; start < n; start += length)
        {
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto a = scratch[start + k];
                const auto b = scratch[start + k + length / 2] * rotations[k * stride];
                scratch[start + k] = a + b;
                scratch[start + k + length / 2] = a - b;
            }
        }
    }

    // With X the transform of l + i r, L[k] = (X[k] + X*[n-k]) / 2 and R[k] = (X[k] - X*[n-k]) / 2i,
    // so |L[k]|^2 + |R[k]|^2 = (|X[k]|^2 + |X[n-k]|^2) / 2.
    for (size_t k = 0; k < power.size(); ++k)
        power[k] = 0.5 * (std::norm(scratch[k]) + std::norm(scratch[(n - k) % n]));
    return power;
}
} // namespace corvane::voicing
