/*
 * Compares the parameters the host sees against testing::parameterTable, checking their order,
 * IDs, names, default texts, version hint and automatability. It also checks that value texts
 * ignore the host's length limit, how skewedRange maps the ends and the middle, and how typed text
 * becomes a plain value. Each test gets a fresh TestProcessor from the fixture.
 */
#include "processor/ParameterLayout.h"
#include "tests/support/ParameterTable.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
class ParameterLayout : public ::testing::Test
{
protected:
    testing::TestProcessor processor;

    // This follows a host's typed-entry path: getValueForText yields a normalised 0..1 value, and
    // convertFrom0to1 turns it back into plain units, so both parsing and range clamping are
    // exercised.
    float plainAfterTyping(const char* id, const char* text)
    {
        auto& p = processor.parameter(id);
        return p.convertFrom0to1(p.getValueForText(text));
    }
};

TEST_F(ParameterLayout, HostSeesTheTableInOrderWithDefaultTexts)
{
    const auto& parameters = processor->getParameters();
    // The sizes must match before the loop indexes the table by the host's parameter position.
    ASSERT_EQ(parameters.size(), static_cast<int>(std::size(testing::parameterTable)));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(p, nullptr) << i;
        const auto& row = testing::parameterTable[i];
        EXPECT_EQ(p->paramID, row.id) << i;
        EXPECT_EQ(p->getName(100), row.name) << row.id;
        EXPECT_EQ(p->getText(p->getDefaultValue(), 100), juce::String::fromUTF8(row.defaultText)) << row.id;
        // The current value prints the default text too, because a new processor starts every
        // parameter at its default.
        EXPECT_EQ(p->getText(p->getValue(), 100), juce::String::fromUTF8(row.defaultText)) << row.id;
        EXPECT_EQ(p->getVersionHint(), 1) << row.id;
        EXPECT_TRUE(p->isAutomatable()) << row.id;
    }
}

TEST_F(ParameterLayout, TextsAreNeverCutToTheHostsMaximumLength)
{
    // Maximum lengths of 2 and 1 still return the full text.
    EXPECT_EQ(processor.parameter("cutoff").getText(processor.parameter("cutoff").getValue(), 2), "1.8 kHz");
    EXPECT_EQ(processor.parameter("bend").getText(processor.parameter("bend").getValue(), 1), "2 st");
}

TEST_F(ParameterLayout, SkewedRangeMapsEndsExactlyAndPutsCutoffMidTravelAt1268Hz)
{
    const auto range = skewedRange(20.0f, 20000.0f);
    EXPECT_EQ(range.convertFrom0to1(0.0f), 20.0f);
    EXPECT_EQ(range.convertFrom0to1(1.0f), 20000.0f);
    // Mid travel gives 1268.75 Hz; inputs outside 20..20000 clamp to 0 and 1, and snapToLegalValue
    // leaves values unquantised.
    EXPECT_EQ(range.convertFrom0to1(0.5f), 1268.75f);
    EXPECT_NEAR(range.convertTo0to1(1800.0f), 0.546331f, 1e-6f);
    EXPECT_EQ(range.convertTo0to1(5.0f), 0.0f);
    EXPECT_EQ(range.convertTo0to1(30000.0f), 1.0f);
    EXPECT_EQ(range.snapToLegalValue(1234.5678f), 1234.5678f);

    // The length is taken in double, so the top end is exact even where the float difference is not.
    const auto rate = skewedRange(0.02f, 30.0f);
    EXPECT_EQ(rate.convertFrom0to1(1.0f), 30.0f);
    EXPECT_EQ(rate.convertFrom0to1(0.0f), 0.02f);

    // 1800 Hz maps to 0.546331 and back to within a thousandth of a hertz, and that normalised
    // value prints as the cutoff's default text.
    const float roundTrip = range.convertFrom0to1(range.convertTo0to1(1800.0f));
    EXPECT_NEAR(roundTrip, 1800.0f, 0.001f);
    EXPECT_EQ(processor.parameter("cutoff").getText(range.convertTo0to1(1800.0f), 0), "1.8 kHz");
}

TEST_F(ParameterLayout, TypedTextBecomesThePlainValue)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };
    // Percent entries divide by 100 and clamp ("150" gives 1.0), while empty, unreadable or "nan"
    // text falls back to the default. Integer parameters round halves away from zero ("2.5" gives
    // 3). "30k" is clamped to 20000, "99" for dl_fb is clamped to 0.95, and choice parameters take
    // their item text ("HP 12" gives index 3).
    const Case cases[] {
        { "o1_level", "35", 0.35f },    { "o1_level", "35%", 0.35f },
        { "o1_level", "", 0.8f },       { "o1_level", "abc", 0.8f },
        { "o1_level", "150", 1.0f },    { "o1_semi", "2.5", 3.0f },
        { "o1_semi", "-2.5", -3.0f },   { "bend", "x", 0.0f },
        { "o1_uni", "x", 1.0f },        { "cutoff", "kHz", 1800.0f },
        { "cutoff", "30k", 20000.0f },  { "cutoff", "5k", 5000.0f },
        { "aenv_a", "12.5 ms", 12.5f }, { "master", "-6", -6.0f },
        { "dl_fb", "99", 0.95f },       { "master", "nan", 0.0f },
        { "aenv_a", "NAN ms", 4.0f },   { "f_type", "HP 12", 3.0f },
        { "lfo_retrig", "Off", 0.0f },  { "mode", "Mono (Legato)", 1.0f },
    };
    // The relative tolerance adds a small absolute term so that cases expecting zero still allow
    // float error.
    for (const auto& c : cases)
        EXPECT_NEAR(plainAfterTyping(c.id, c.text), c.expected, std::abs(c.expected) * 1e-5f + 1e-6f)
            << c.id << " '" << c.text << "'";
}
} // namespace
} // namespace corvane
