/*
 * Turns one recorded take into a SoundProfile, and measureSound first plays the preset at the
 * default sample rate. The envelope measures must be computed first, because modulationMeasures
 * uses the attack and peak and envelopeShape uses the peak.
 */
#include "tests/support/voicing/SoundProfile.h"

namespace corvane::voicing
{
namespace
{
double stereoWidth(const Performance& take)
{
    double mid = 0.0, side = 0.0;
    // Uses only the held part; identical channels give 0, one silent channel gives 0.5, and
    // silence gives 0.
    for (size_t i = 0; i < take.noteOff; ++i)
    {
        const double m = static_cast<double>(take.left[i]) + take.right[i];
        const double s = static_cast<double>(take.left[i]) - take.right[i];
        mid += m * m;
        side += s * s;
    }
    return mid + side > 0.0 ? side / (mid + side) : 0.0;
}
} // namespace

SoundProfile profileOf(const Performance& take)
{
    SoundProfile profile;
    const auto envelope = levelEnvelope(take);
    profile.envelope = envelopeMeasures(envelope);
    profile.spectrum = spectrumMeasures(take);
    profile.modulation = modulationMeasures(take, envelope, profile.envelope);
    profile.width = stereoWidth(take);
    profile.shape = envelopeShape(envelope, profile.envelope.peakDb);
    return profile;
}

SoundProfile measureSound(const Preset& preset)
{
    return profileOf(perform(preset));
}
} // namespace corvane::voicing
