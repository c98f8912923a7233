#pragma once

#include <complex>
#include <vector>

namespace corvane::voicing
{
// Power spectra of frames of one length (a power of two) under a Hann window, whose narrow main
// lobe keeps the partials of a low note apart. The window and the rotations are made once.
class PowerSpectrum
{
public:
    explicit PowerSpectrum(size_t frameSize);

    // |L[k]|^2 + |R[k]|^2, k = 0 .. frameSize / 2, of the frames that start at left and right.
    const std::vector<double>& ofStereo(const float* left, const float* right);

private:
    std::vector<double> window;
    std::vector<std::complex<double>> rotations, scratch;
    std::vector<double> power;
};
} // namespace corvane::voicing
