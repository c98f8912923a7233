/*
 * Tests the free functions that format and parse parameter texts: fixed decimals with a suffix,
 * the switch from hertz to kilohertz, and percent, plain and integer entry. Each parser takes the
 * fallback it returns for unreadable text, except integer entry, which returns zero.
 */
#include "processor/ParameterText.h"

#include <gtest/gtest.h>

namespace corvane
{
namespace
{
TEST(ParameterText, NegativeZeroPrintsWithoutSign)
{
    struct Case
    {
        float value;
        int decimals;
        const char* suffix;
        const char* expected;
    };
    // A value that rounds to zero prints with no minus sign: −0.04 at one decimal gives "0.0 dB",
    // while −0.05 rounds to "-0.1 st" and keeps its sign.
    const Case cases[] {
        { -0.04f, 1, " dB", "0.0 dB" },    { -0.04f, 1, " st", "0.0 st" }, { -0.05f, 1, " st", "-0.1 st" },
        { -0.004f, 2, "", "0.00" },        { -0.4f, 0, " ms", "0 ms" },    { 0.0f, 1, " ct", "0.0 ct" },
        { -12.34f, 1, " dB", "-12.3 dB" }, { 375.0f, 0, " ms", "375 ms" }, { 2.5f, 2, " s", "2.50 s" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatWithDecimals(c.value, c.decimals, c.suffix), c.expected) << c.value;
}

TEST(ParameterText, FrequencyTextSwitchesToKilohertzAtOneThousand)
{
    // 999.97 prints as "1000.0 Hz": the switch to kilohertz is decided on the value before
    // rounding.
    const std::pair<float, const char*> cases[] {
        { 20.0f, "20.0 Hz" },   { 440.0f, "440.0 Hz" }, { 999.9f, "999.9 Hz" },   { 999.97f, "1000.0 Hz" },
        { 1000.0f, "1.0 kHz" }, { 1800.0f, "1.8 kHz" }, { 20000.0f, "20.0 kHz" },
    };
    for (const auto& [hz, expected] : cases)
        EXPECT_EQ(frequencyToText(hz), expected) << hz;
}

TEST(ParameterText, FrequencyEntryReadsKiloFromAnywhereInTheText)
{
    // A 'k' anywhere multiplies by 1000; text with no readable number, including "nan kHz", gives
    // the 1800 fallback, and nothing is clamped here (30k stays 30000).
    const std::pair<const char*, float> cases[] {
        { "2.5k", 2500.0f }, { "2.5 kHz", 2500.0f }, { "2.5 K", 2500.0f }, { "800", 800.0f },      { "800 Hz", 800.0f },
        { "kHz", 1800.0f },  { "", 1800.0f },        { "30k", 30000.0f },  { "nan kHz", 1800.0f },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_FLOAT_EQ(frequencyFromText(text, 1800.0f), expected) << text;
}

TEST(ParameterText, PercentAndPlainEntriesFallBackToTheDefault)
{
    EXPECT_FLOAT_EQ(percentFromText("35", 0.8f), 0.35f);
    EXPECT_FLOAT_EQ(percentFromText("35%", 0.8f), 0.35f);
    // Percent entry skips leading spaces and does not clamp, so 150 % gives 1.5; plain entry reads
    // exponents, so "-3e1dB" gives −30.
    EXPECT_FLOAT_EQ(percentFromText("  150 %", 0.8f), 1.5f);
    EXPECT_EQ(percentFromText("", 0.35f), 0.35f);
    EXPECT_EQ(percentFromText("abc", 0.35f), 0.35f);
    EXPECT_FLOAT_EQ(plainFromText("12.5 ms", 4.0f), 12.5f);
    EXPECT_FLOAT_EQ(plainFromText("-3e1dB", 0.0f), -30.0f);
    EXPECT_EQ(plainFromText("ms", 4.0f), 4.0f);
    EXPECT_EQ(plainFromText("nan", 4.0f), 4.0f);
    EXPECT_EQ(percentFromText("-nan %", 0.35f), 0.35f);
    EXPECT_EQ(percentToText(0.8f), "80%");
    EXPECT_EQ(percentToText(0.35f), "35%");
}

TEST(ParameterText, IntegerEntryRoundsHalvesAwayFromZeroAndRefusesTheUnreadable)
{
    // Values beyond int range, infinities and NaN give 0, like unreadable text; leading spaces and
    // a trailing unit are ignored.
    const std::pair<const char*, int> cases[] {
        { "2.5", 3 },  { "-2.5", -3 }, { "7", 7 },   { "x", 0 },   { "", 0 },
        { "1e20", 0 }, { "-1e20", 0 }, { "inf", 0 }, { "nan", 0 }, { " 4 st", 4 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(integerFromText(text), expected) << text;
    EXPECT_EQ(integerToText(-1, ""), "-1");
    EXPECT_EQ(integerToText(2, " st"), "2 st");
}
} // namespace
} // namespace corvane
