/*
 * Checks envShape and the inverse functions attackAt, decayAt and releaseAt. envShape turns
 * attack, decay, sustain and release into positions across the panel as fractions. The inverse
 * functions map a fraction along one segment back to a time. Attack spreads over the first quarter
 * of the panel and decay over the next quarter, followed by a fixed 0.2 hold and then release over
 * up to 0.3, with each time on a logarithmic axis. The tests cover exact corners, clamping of
 * inputs out of range, finiteness and ordering for extreme times, and the round trip between
 * positions and times.
 */
#include "gui/displays/EnvelopeShape.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace corvane::gui;

TEST(EnvelopeShape, CornersOnTheLogarithmicTimeAxis)
{
    // At the maxima every segment fills its share: 0.25, 0.5, then 0.5 + 0.2 = 0.7 and 0.7 + 0.3 =
    // 1.0. Zero or negative times take no width, so only the 0.2 hold separates decayX from
    // releaseX.
    const struct
    {
        const char* name;
        float a, d, s, r;
        EnvShape expected;
    } cases[] {
        { "amp defaults", 4.0f, 600.0f, 0.75f, 350.0f, { 0.0437f, 0.2052f, 0.75f, 0.4052f, 0.5827f } },
        { "range maxima", 10000.0f, 20000.0f, 1.0f, 20000.0f, { 0.25f, 0.5f, 1.0f, 0.7f, 1.0f } },
        { "range minima", 0.5f, 1.0f, 0.0f, 2.0f, { 0.0110f, 0.0285f, 0.0f, 0.2285f, 0.2618f } },
        { "zero and negative times start at once", 0.0f, -5.0f, 0.5f, -1.0f, { 0.0f, 0.0f, 0.5f, 0.2f, 0.2f } },
        { "sustain outside 0..1 is clamped", 0.0f, 0.0f, 1.7f, 0.0f, { 0.0f, 0.0f, 1.0f, 0.2f, 0.2f } },
        { "negative sustain", 0.0f, 0.0f, -0.2f, 0.0f, { 0.0f, 0.0f, 0.0f, 0.2f, 0.2f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto shape = envShape(c.a, c.d, c.s, c.r);
        EXPECT_NEAR(shape.attackX, c.expected.attackX, 1e-4f);
        EXPECT_NEAR(shape.decayX, c.expected.decayX, 1e-4f);
        // Compared exactly, since sustain is only clamped into 0..1 and not computed.
        EXPECT_EQ(shape.sustain, c.expected.sustain);
        EXPECT_NEAR(shape.sustainX, c.expected.sustainX, 1e-4f);
        EXPECT_NEAR(shape.releaseX, c.expected.releaseX, 1e-4f);
    }
}

TEST(EnvelopeShape, FiniteAndInsideThePanelForExtremeTimes)
{
    // Crosses every combination of these attack, decay and release times, from -FLT_MAX to 1e9,
    // with sustain fixed at 0.5.
    const float times[] { -FLT_MAX, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 10000.0f, 20000.0f, 1.0e9f };
    for (const float a : times)
        for (const float d : times)
            for (const float r : times)
            {
                const auto s = envShape(a, d, 0.5f, r);
                ASSERT_TRUE(std::isfinite(s.releaseX)) << a << " " << d << " " << r;
                // The order holds for every input. decayX is strictly below sustainX because of
                // the fixed hold, and only times within their ranges must end inside the panel.
                ASSERT_TRUE(0.0f <= s.attackX && s.attackX <= s.decayX && s.decayX < s.sustainX
                            && s.sustainX <= s.releaseX)
                    << a << " " << d << " " << r;
                if (a <= 10000.0f && d <= 20000.0f && r <= 20000.0f)
                {
                    ASSERT_LE(s.releaseX, 1.0f + 1e-6f);
                }
            }
}

TEST(EnvelopeShape, PositionsAlongASegmentGiveTimesInsideTheRanges)
{
    const struct
    {
        const char* name;
        float (*timeAt)(float);
        float minimum, maximum;
    } segments[] { { "attack", attackAt, 0.5f, 10000.0f },
                   { "decay", decayAt, 1.0f, 20000.0f },
                   { "release", releaseAt, 2.0f, 20000.0f } };
    for (const auto& seg : segments)
    {
        SCOPED_TRACE(seg.name);
        EXPECT_EQ(seg.timeAt(0.0f), seg.minimum) << "10^0 - 1 = 0, held at the minimum";
        // The top of each segment must reach the range's maximum within a relative 1e-5.
        EXPECT_NEAR(seg.timeAt(1.0f), seg.maximum, seg.maximum * 1e-5f);
        // Positions outside 0..1, even of the largest float magnitude, must still give a time
        // clamped into the segment's range.
        for (const float beyond : { -FLT_MAX, -3.0f, 4.0f, FLT_MAX })
        {
            const float t = seg.timeAt(beyond);
            EXPECT_TRUE(t >= seg.minimum && t <= seg.maximum) << beyond << " gives " << t;
        }
    }
    // The inverse of the axis: a time put back on the axis lands where it was taken from.
    for (const float m : { 0.3f, 0.5f, 0.9f })
    {
        // Attack and decay each span 0.25 of the panel and release spans 0.3 after the 0.2 hold,
        // so a position m comes back as 0.25 * m or 0.2 + 0.3 * m.
        EXPECT_NEAR(envShape(attackAt(m), 0.0f, 0.0f, 0.0f).attackX, 0.25f * m, 1e-5f);
        EXPECT_NEAR(envShape(0.0f, decayAt(m), 0.0f, 0.0f).decayX, 0.25f * m, 1e-5f);
        EXPECT_NEAR(envShape(0.0f, 0.0f, 0.0f, releaseAt(m)).releaseX - 0.2f, 0.3f * m, 1e-5f);
    }
}
