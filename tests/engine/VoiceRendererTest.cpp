/*
 * Tests renderVoice through the support helpers in one pattern: parameters come from
 * plainSineParams or extreme settings, settleControls fills every control buffer with settled
 * values, startedVoice starts a voice, and the voice is rendered either through renderFor in
 * sub-blocks or by calling renderVoice on a caller's buffer. The checks cover adding into the mix,
 * velocity scaling, finite output under extreme settings, and a released voice going silent and
 * ending its sub-block inactive.
 */
#include "processor/engine/VoiceRenderer.h"

#include "processor/engine/VoiceFilter.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane
{
namespace
{
using namespace corvane::testing;

TEST(RenderVoice, AddsIntoTheMixAndScalesWithVelocity)
{
    SynthParams params = plainSineParams();
    params.velocityToAmp = 1.0f;
    ControlBuffers controls;
    settleControls(controls, params);
    SynthVoice loud = startedVoice(params, 69, 1.0f);
    SynthVoice soft = startedVoice(params, 69, 0.5f);
    // 9600 samples at 96 kHz is a tenth of a second, so the peaks measured from sample 4800 on
    // come from the steady tone well after the note starts.
    const StereoRender a = renderFor(loud, params, controls, 96000.0f, 9600);
    const StereoRender b = renderFor(soft, params, controls, 96000.0f, 9600);
    float peakLoud = 0.0f, peakSoft = 0.0f;
    for (size_t i = 4800; i < a.left.size(); ++i)
    {
        peakLoud = std::max(peakLoud, std::fabs(a.left[i]));
        peakSoft = std::max(peakSoft, std::fabs(b.left[i]));
        ASSERT_EQ(a.left[i], a.right[i]); // one centred copy
    }
    // Voice gain 0.35 at full velocity; the ladder's input curve takes a unity sine's peak to
    // saturate(1), and the open filter passes the rest.
    EXPECT_NEAR(peakLoud, 0.35f * saturate(1.0f), 0.005f);
    // With velocityToAmp at 1, half velocity should halve the peak, so the ratio of the two peaks
    // is compared to 0.5.
    EXPECT_NEAR(peakSoft / peakLoud, 0.5f, 0.01f);

    // The voice adds to what the buffer holds.
    SynthVoice again = startedVoice(params, 69, 1.0f);
    // Both buffers start at 1 so that a voice overwriting the buffer, rather than adding into it,
    // would fail the exact comparison below.
    float left[controlBufferSize], right[controlBufferSize];
    std::fill(std::begin(left), std::end(left), 1.0f);
    std::fill(std::begin(right), std::end(right), 1.0f);
    renderVoice(again, params, controls, 96000.0f, left, right, controlBufferSize);
    // A second voice started the same way, with the same default seed, renders alone to give the
    // reference that each summed sample must match exactly.
    SynthVoice fresh = startedVoice(params, 69, 1.0f);
    const StereoRender alone = renderFor(fresh, params, controls, 96000.0f, controlBufferSize);
    for (int i = 0; i < controlBufferSize; ++i)
        EXPECT_EQ(left[i], 1.0f + alone.left[i]);
}

TEST(RenderVoice, StaysFiniteWithExtremeSettings)
{
    SynthParams params;
    // Both oscillators, the sub, the noise, the drive, the resonance and every modulation amount
    // are pushed to large values at once.
    params.osc1 = { waveSaw, 3, 12, 100.0f, 1.0f, 0.05f, 8, 100.0f, 1.0f };
    params.osc2 = { waveSquare, -3, -12, -100.0f, 1.0f, 0.95f, 8, 100.0f, 1.0f };
    params.sub = 1.0f;
    params.noise = 1.0f;
    params.resonance = 1.0f;
    params.drive = 24.0f;
    params.filterEnvAmount = 48.0f;
    params.velocityToCutoff = 24.0f;
    params.lfoShape = 4;
    params.lfoRate = 30.0f;
    params.lfoToPitch = 12.0f;
    params.lfoToCutoff = 48.0f;
    params.lfoToPulseWidth = 0.45f;
    params.glide = 2.0f;
    // Every filter type from filterLadder to filterHighpass12 is tried at both bend extremes and
    // both cutoff extremes.
    for (int32_t type = filterLadder; type <= filterHighpass12; ++type)
        for (const float bend : { -24.0f, 24.0f })
        {
            params.filterType = type;
            for (const float cutoff : { 20.0f, 20000.0f })
            {
                params.cutoff = cutoff;
                ControlBuffers controls;
                settleControls(controls, params, bend, 1.0f);
                // The note starts at one end of the keyboard and glides toward the other, so the
                // pitch sweeps the full range under maximum bend.
                SynthVoice voice = startedVoice(params, bend > 0 ? 127 : 0);
                voice.targetPitch = bend > 0 ? 0.0f : 127.0f; // glide across the whole keyboard
                // One second at 88.2 kHz is rendered in sub-blocks of 30 rather than the usual
                // size.
                const StereoRender out = renderFor(voice, params, controls, 88200.0f, 88200, 30);
                for (size_t i = 0; i < out.left.size(); ++i)
                {
                    ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]))
                        << "type " << type << " bend " << bend << " cutoff " << cutoff << " sample " << i;
                    // The bound of 50 catches output that has run away but is still finite.
                    ASSERT_LT(std::fabs(out.left[i]), 50.0f);
                }
            }
        }
}

TEST(VoiceRelease, ReleasedVoiceFallsSilentAndEndsWithItsSubBlock)
{
    SynthParams params = plainSineParams();
    params.ampEnv.release = 0.002f; // 192 oversampled samples at 96 kHz
    ControlBuffers controls;
    settleControls(controls, params);
    SynthVoice voice = startedVoice(params, 69);
    // The note is held first, so the release starts from a level the envelope has already reached.
    renderFor(voice, params, controls, 96000.0f, 6400);
    // The release is forced by hand: the gate is cleared and both envelopes are put straight into
    // their release stage.
    voice.gate = false;
    voice.ampEnv.stage = stageRelease;
    voice.filterEnv.stage = stageRelease;

    int silentFrom = -1;
    for (int block = 0; block < 10 && voice.active; ++block)
    {
        float left[controlBufferSize] = {}, right[controlBufferSize] = {};
        renderVoice(voice, params, controls, 96000.0f, left, right, controlBufferSize);
        for (int i = 0; i < controlBufferSize; ++i)
        {
            // silentFrom records the first zero sample after the amp envelope has gone idle; from
            // then on every sample must stay zero.
            if (silentFrom < 0 && voice.ampEnv.stage == stageIdle && left[i] == 0.0f && right[i] == 0.0f)
                silentFrom = block * controlBufferSize + i;
            if (silentFrom >= 0 && block * controlBufferSize + i >= silentFrom)
            {
                EXPECT_EQ(left[i], 0.0f);
                EXPECT_EQ(right[i], 0.0f);
            }
        }
    }
    // sustained is still false because startedVoice never sets it.
    EXPECT_FALSE(voice.active);
    EXPECT_FALSE(voice.gate);
    EXPECT_FALSE(voice.sustained);
    // 190 to 194 brackets the 192-sample release with a couple of samples of slack either side.
    EXPECT_GE(silentFrom, 190);
    EXPECT_LE(silentFrom, 194);
}
} // namespace
} // namespace corvane
