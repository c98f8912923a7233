/*
 * Builds a short-term level envelope from a recorded take and reads the envelope measures and a
 * fixed-time shape from it. levelEnvelope sums the power of both channels over a window centred on
 * every hop. envelopeMeasures reads peak, attack and decay only from the frames before the
 * note-off, and the release from the frames after it. envelopeShape samples the envelope at fixed
 * times relative to a given peak, and any time past the last frame reads as the floor.
 */
#include "tests/support/voicing/LevelEnvelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::voicing
{
namespace
{
constexpr double floorDb = -120.0;
constexpr double shapeFloorDb = -60.0;
constexpr double shapeSeconds[] = {
    0.01, 0.03, 0.06, 0.1, 0.2, 0.35, 0.6, 1.0, 1.5, 1.95, 2.1, 2.3, 2.6, 3.0, 4.0, 5.5
};

double toDb(double power)
{
    // Powers at or below 1e-12 map to -120 dB, so silent frames give a finite level rather than
    // minus infinity.
    return power > 1.0e-12 ? 10.0 * std::log10(power) : floorDb;
}
} // namespace

double LevelEnvelope::at(double secondsFromNoteOn) const
{
    // Rounds to the nearest frame, and a frame past the end of the recording reads as the floor.
    const auto frame = static_cast<size_t>(std::lround(secondsFromNoteOn / hopSeconds));
    return frame < db.size() ? db[frame] : floorDb;
}

LevelEnvelope levelEnvelope(const Performance& take)
{
    LevelEnvelope envelope;
    envelope.noteOffSeconds = static_cast<double>(take.noteOff) / take.sampleRate;
    // At 48 kHz, C3 (about 130.8 Hz) gives a window of 733 samples and a hop of 96 samples.
    const auto window = static_cast<long>(2.0 * take.sampleRate / auditionHz());
    const auto hop = static_cast<long>(LevelEnvelope::hopSeconds * take.sampleRate);
    const auto length = static_cast<long>(take.left.size());
    for (long centre = 0; centre < length; centre += hop)
    {
        double sum = 0.0;
        for (long i = std::max(0L, centre - window / 2); i < std::min(length, centre + window / 2); ++i)
            sum += static_cast<double>(take.left[static_cast<size_t>(i)]) * take.left[static_cast<size_t>(i)]
                 + static_cast<double>(take.right[static_cast<size_t>(i)]) * take.right[static_cast<size_t>(i)];
        envelope.db.push_back(toDb(sum / (2.0 * static_cast<double>(window))));
    }
    return envelope;
}

EnvelopeMeasures envelopeMeasures(const LevelEnvelope& envelope)
{
    EnvelopeMeasures m;
    // Only frames before the note-off count as held; with none, the default measures are returned.
    const auto noteOff = static_cast<size_t>(std::lround(envelope.noteOffSeconds / LevelEnvelope::hopSeconds));
    const auto held = std::min(noteOff, envelope.db.size());
    if (held == 0)
        return m;
    const auto peak = static_cast<size_t>(
        std::max_element(envelope.db.begin(), envelope.db.begin() + static_cast<long>(held)) - envelope.db.begin());
    m.peakDb = envelope.db[peak];
    // The attack is judged against the loudest 100 ms rather than the loudest instant, so that
    // the crest of a tremolo or of beating unison copies does not count as the end of the attack.
    const size_t span = static_cast<size_t>(std::lround(0.1 / LevelEnvelope::hopSeconds));
    double sustainedPeak = -std::numeric_limits<double>::infinity();
    // With fewer than 50 held frames (100 ms), sustainedPeak stays minus infinity, so no frame is
    // below the threshold and the attack is 0 ms.
    for (size_t i = 0; i + span <= held; ++i)
    {
        double sum = 0.0;
        for (size_t j = i; j < i + span; ++j)
            sum += std::pow(10.0, 0.1 * envelope.db[j]);
        sustainedPeak = std::max(sustainedPeak, 10.0 * std::log10(sum / static_cast<double>(span)));
    }
    size_t attack = 0;
    // For a peak of -6 dB and a loudest 100 ms of -9 dB, the attack ends at the first frame above
    // -12 dB.
    while (attack < held && envelope.db[attack] < std::min(m.peakDb, sustainedPeak) - 3.0)
        ++attack;
    m.attackMs = 1000.0 * envelope.seconds(attack);

    m.decayMs = std::numeric_limits<double>::quiet_NaN();
    // Searches from the peak to the note-off only, so decayMs stays NaN when the held note never
    // falls 20 dB.
    for (size_t i = peak; i < held; ++i)
    {
        if (envelope.db[i] <= m.peakDb - 20.0)
        {
            m.decayMs = 1000.0 * (envelope.seconds(i) - envelope.seconds(peak));
            break;
        }
    }
    m.level19Db = envelope.at(1.9) - m.peakDb;

    // The level just before the note-off, read by a frame that does not yet hear the release.
    const double atNoteOff = envelope.at(envelope.noteOffSeconds - 0.01);
    if (atNoteOff < m.peakDb - 40.0)
    {
        m.releaseMs = std::numeric_limits<double>::quiet_NaN();
        return m;
    }
    // Infinity stays when the level never drops 30 dB below the note-off level before the
    // recording ends.
    m.releaseMs = std::numeric_limits<double>::infinity();
    for (size_t i = noteOff; i < envelope.db.size(); ++i)
    {
        if (envelope.db[i] <= atNoteOff - 30.0)
        {
            m.releaseMs = 1000.0 * (envelope.seconds(i) - envelope.noteOffSeconds);
            break;
        }
    }
    return m;
}

std::vector<double> envelopeShape(const LevelEnvelope& envelope, double peakDb)
{
    std::vector<double> shape;
    for (double t : shapeSeconds)
        shape.push_back(std::max(shapeFloorDb, envelope.at(t) - peakDb));
    return shape;
}
} // namespace corvane::voicing
