#include "tests/support/voicing/Spectrum.h"

#include "tests/support/voicing/Fft.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvane::voicing
{
namespace
{
constexpr size_t frameSize = 4096; // 11.7 Hz bins at 48 kHz: the partials of C3 lie 11 bins apart
constexpr size_t hop = 1024;
constexpr size_t medianHalfWidth = 16;
// Partials an octave below the note need long frames to stand apart; a fast filter sweep or pitch
// drop needs short ones not to smear. Noise reads as noise at every length, so the least noise
// share over these lengths is the one that belongs to the sound.
constexpr size_t noiseFrameSizes[] = { 2048, 4096, 8192 };
constexpr int bandCount = 27;
constexpr double lowestBandHz = 40.0;
constexpr double bandFloorDb = -60.0;

// Noise fills every bin, partials only a few: the running median across neighbouring bins follows
// the noise floor under the partials. For white noise, the mean of min(P, median) is half the mean
// power (P is exponentially distributed and its median is ln 2 of the mean), hence the factor 2.
// The floor changes slowly across frequency, so its median is taken at every fourth bin.
double noiseShareOf(const std::vector<double>& power, size_t firstBin)
{
    constexpr size_t step = 4;
    double total = 0.0, floor = 0.0;
    std::vector<double> window;
    for (size_t centre = firstBin + step / 2; centre - step / 2 < power.size(); centre += step)
    {
        const size_t from = centre > firstBin + medianHalfWidth ? centre - medianHalfWidth : firstBin;
        const size_t to = std::min(power.size(), centre + medianHalfWidth + 1);
        window.assign(power.begin() + static_cast<long>(from), power.begin() + static_cast<long>(to));
        auto middle = window.begin() + static_cast<long>(window.size() / 2);
        std::nth_element(window.begin(), middle, window.end());
        for (size_t k = centre - step / 2; k < std::min(power.size(), centre + step / 2); ++k)
        {
            floor += std::min(power[k], *middle);
            total += power[k];
        }
    }
    return total > 0.0 ? std::min(1.0, 2.0 * floor / total) : 0.0;
}

// Energy-weighted over the held note in half-overlapping frames of the given length.
double noiseShare(const Performance& take, size_t size)
{
    const auto firstBin = static_cast<size_t>(std::ceil(40.0 * static_cast<double>(size) / take.sampleRate));
    PowerSpectrum spectrum(size);
    double energy = 0.0, noise = 0.0;
    for (size_t start = 0; start + size <= take.noteOff; start += size / 2)
    {
        const auto& power = spectrum.ofStereo(take.left.data() + start, take.right.data() + start);
        const double frameEnergy = std::accumulate(power.begin(), power.end(), 0.0);
        energy += frameEnergy;
        noise += frameEnergy > 0.0 ? frameEnergy * noiseShareOf(power, firstBin) : 0.0;
    }
    return energy > 0.0 ? noise / energy : 0.0;
}
} // namespace

double spectralCentroid(const std::vector<double>& power, double binHz)
{
    double weighted = 0.0, sum = 0.0;
    for (size_t k = static_cast<size_t>(std::ceil(20.0 / binHz)); k < power.size(); ++k)
    {
        const double magnitude = std::sqrt(power[k]);
        weighted += magnitude * static_cast<double>(k) * binHz;
        sum += magnitude;
    }
    return sum > 0.0 ? weighted / sum : 0.0;
}

SpectrumMeasures spectrumMeasures(const Performance& take)
{
    SpectrumMeasures m;
    const double binHz = take.sampleRate / static_cast<double>(frameSize);
    PowerSpectrum spectrum(frameSize);
    std::vector<double> longTerm(frameSize / 2 + 1, 0.0);
    double energy = 0.0, centroid = 0.0;
    for (size_t start = 0; start + frameSize <= take.noteOff; start += hop)
    {
        const auto& power = spectrum.ofStereo(take.left.data() + start, take.right.data() + start);
        const double frameEnergy = std::accumulate(power.begin(), power.end(), 0.0);
        if (frameEnergy <= 0.0)
            continue;
        energy += frameEnergy;
        centroid += frameEnergy * spectralCentroid(power, binHz);
        for (size_t k = 0; k < power.size(); ++k)
            longTerm[k] += power[k];
    }
    if (energy <= 0.0)
    {
        m.bands.assign(bandCount, bandFloorDb);
        return m;
    }
    m.centroidHz = centroid / energy;
    m.noiseShare = 1.0;
    for (size_t size : noiseFrameSizes)
        m.noiseShare = std::min(m.noiseShare, noiseShare(take, size));

    double bandTotal = 0.0;
    std::vector<double> bands(bandCount, 0.0);
    for (size_t k = 1; k < longTerm.size(); ++k)
    {
        const double hz = static_cast<double>(k) * binHz;
        const auto band = static_cast<int>(std::floor(3.0 * std::log2(hz / lowestBandHz) + 0.5));
        if (band >= 0 && band < bandCount)
        {
            bands[static_cast<size_t>(band)] += longTerm[k];
            bandTotal += longTerm[k];
        }
    }
    for (double b : bands)
        m.bands.push_back(bandTotal > 0.0 && b > 0.0 ? std::max(bandFloorDb, 10.0 * std::log10(b / bandTotal))
                                                     : bandFloorDb);
    return m;
}
} // namespace corvane::voicing
