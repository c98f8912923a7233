#pragma once

#include "tests/support/voicing/Performance.h"

#include <vector>

namespace corvane::voicing
{
// Short-term level of both channels in dBFS: frame i is centred on i * hop after the note-on,
// over a window of two periods of the audition note, so the waveform itself does not ripple it.
struct LevelEnvelope
{
    static constexpr double hopSeconds = 0.002;
    std::vector<double> db;
    double noteOffSeconds = 0.0;

    double at(double seconds) const;
    double seconds(size_t frame) const { return static_cast<double>(frame) * hopSeconds; }
};

LevelEnvelope levelEnvelope(const Performance& take);

// What a musician hears of the amplitude: times in ms from the note-on or the note-off.
struct EnvelopeMeasures
{
    double peakDb = -120.0;
    double attackMs = 0.0;  // to within 3 dB of the loudest 100 ms
    double decayMs = 0.0;   // from the peak to 20 dB below it while held; NaN when it holds
    double level19Db = 0.0; // at 1.9 s, relative to the peak
    double releaseMs =
        0.0; // from the note-off to 30 dB below the level there; NaN when already gone, inf beyond the tail
};

EnvelopeMeasures envelopeMeasures(const LevelEnvelope& envelope);

// The level relative to the peak at fixed moments from the attack to the end of the tail (dB,
// floored at -60): the envelope part of the distance between two presets.
std::vector<double> envelopeShape(const LevelEnvelope& envelope, double peakDb);
} // namespace corvane::voicing
