#include "tests/support/voicing/Modulation.h"

#include "tests/support/voicing/Fft.h"
#include "tests/support/voicing/Spectrum.h"

#include <algorithm>
#include <cmath>

namespace corvane::voicing
{
namespace
{
constexpr double windowEnd = 1.95;
constexpr double shortestWindow = 0.6;
constexpr double audibleBelowPeakDb = 30.0; // quieter moments are left out: only the tail's noise is there
constexpr size_t timbreFrame = 2048;

struct Series
{
    std::vector<double> t, y;
};

// Spread of what the series does around its own 0.4 s running mean (movement at 2.5 Hz and
// faster: tremolo, wobble, trill, but not a decay or a slow sweep), and how far the running mean
// travels from the start of the window to its end (the slow sweep).
std::pair<double, double> spreadAndDrift(const Series& s)
{
    constexpr double halfSpan = 0.2;
    std::vector<double> residual, mean;
    for (size_t i = 0; i < s.t.size(); ++i)
    {
        if (s.t[i] - halfSpan < s.t.front() || s.t[i] + halfSpan > s.t.back())
            continue;
        double sum = 0.0;
        int count = 0;
        for (size_t j = 0; j < s.t.size(); ++j)
        {
            if (std::abs(s.t[j] - s.t[i]) <= halfSpan)
            {
                sum += s.y[j];
                ++count;
            }
        }
        mean.push_back(sum / count);
        residual.push_back(s.y[i] - mean.back());
    }
    if (residual.size() < 8)
        return { 0.0, 0.0 };
    const double drift = mean.back() - mean.front();
    std::sort(residual.begin(), residual.end());
    const auto at = [&](double q) {
        return residual[static_cast<size_t>(q * static_cast<double>(residual.size() - 1))];
    };
    return { at(0.95) - at(0.05), drift };
}
} // namespace

ModulationMeasures modulationMeasures(const Performance& take, const LevelEnvelope& envelope,
                                      const EnvelopeMeasures& measures)
{
    // After the attack has spoken, and never less than the last 0.6 s of the hold.
    const double start = std::min(std::max(0.3, measures.attackMs / 1000.0 + 0.15), windowEnd - shortestWindow);
    const double quietest = measures.peakDb - audibleBelowPeakDb;

    Series level;
    for (size_t i = 0; i < envelope.db.size(); ++i)
    {
        const double t = envelope.seconds(i);
        if (t >= start && t <= windowEnd && envelope.db[i] >= quietest)
        {
            level.t.push_back(t);
            level.y.push_back(envelope.db[i]);
        }
    }

    Series timbre;
    const double binHz = take.sampleRate / static_cast<double>(timbreFrame);
    PowerSpectrum spectrum(timbreFrame);
    const auto hop = static_cast<size_t>(0.02 * take.sampleRate);
    for (auto from = static_cast<size_t>(start * take.sampleRate);
         from + timbreFrame <= static_cast<size_t>(windowEnd * take.sampleRate); from += hop)
    {
        const double t = (static_cast<double>(from) + 0.5 * timbreFrame) / take.sampleRate;
        if (envelope.at(t) < quietest)
            continue;
        const double centroid = spectralCentroid(spectrum.ofStereo(take.left.data() + from, take.right.data() + from),
                                                 binHz);
        if (centroid > 0.0)
        {
            timbre.t.push_back(t);
            timbre.y.push_back(std::log2(centroid));
        }
    }

    ModulationMeasures m;
    m.levelDepthDb = spreadAndDrift(level).first;
    const auto [depth, drift] = spreadAndDrift(timbre);
    m.timbreDepthOctaves = depth;
    m.timbreDriftOctaves = std::abs(drift);
    return m;
}
} // namespace corvane::voicing
