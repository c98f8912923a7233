#pragma once

#include <complex>
#include <vector>

namespace corvane::voicing
{
// The power spectrum |X[k]|^2, k = 0 .. n/2, of n real samples (n a power of two) under a Hann
// window: the narrow main lobe keeps the partials of a low note apart.
std::vector<double> hannPowerSpectrum(const float* samples, size_t n);

// Adds the power spectra of two channels, frame by frame, into one.
void addPowerSpectrum(std::vector<double>& sum, const std::vector<double>& channel);
} // namespace corvane::voicing
