/*
 * Checks that a default-constructed SynthVoice is a fresh, inactive voice. Its pitch sits at note
 * 60, and both oscillators hold one copy with unit ratio and zero phase and increment. Every
 * filter state value is zero, and both envelopes are idle at level zero with sustain 1.
 */
#include "processor/engine/Voice.h"

#include "processor/engine/VoiceFilter.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane
{
namespace
{
using namespace corvane::testing;

TEST(SynthVoiceRecord, DefaultConstructedIsAFreshVoice)
{
    const SynthVoice v;
    EXPECT_FALSE(v.active);
    EXPECT_EQ(v.note, 0);
    EXPECT_EQ(v.velocity, 0.0f);
    EXPECT_EQ(v.age, 0u);
    EXPECT_FALSE(v.gate);
    EXPECT_FALSE(v.sustained);
    EXPECT_EQ(v.currentPitch, 60.0f);
    EXPECT_EQ(v.targetPitch, 60.0f);
    for (const UnisonOscillator* osc : { &v.osc1, &v.osc2 })
    {
        EXPECT_EQ(osc->count, 1);
        for (int k = 0; k < maxUnison; ++k)
        {
            EXPECT_EQ(osc->phase[k], 0.0f);
            EXPECT_EQ(osc->ratio[k], 1.0f);
            EXPECT_EQ(osc->increment[k], 0.0f);
            // 0.99999994f is the largest float below 1; only the first copy has gain, and that
            // gain is compared exactly.
            EXPECT_EQ(osc->gainLeft[k], k == 0 ? 0.99999994f : 0.0f);
            EXPECT_EQ(osc->gainRight[k], k == 0 ? 0.99999994f : 0.0f);
        }
    }
    EXPECT_EQ(v.subPhase, 0.0f);
    for (const FilterState* f : { &v.filterLeft, &v.filterRight })
        for (const float s : { f->ic1, f->ic2, f->s0, f->s1, f->s2, f->s3 })
            EXPECT_EQ(s, 0.0f);
    for (const Envelope* e : { &v.ampEnv, &v.filterEnv })
    {
        EXPECT_EQ(e->stage, stageIdle);
        EXPECT_EQ(e->level, 0.0f);
        EXPECT_EQ(e->sustain, 1.0f);
    }
    EXPECT_EQ(v.lfoPhase, 0.0f);
    EXPECT_EQ(v.lfoHeld, 0.0f);
}
} // namespace
} // namespace corvane
