/*
 * Tests the theme's colour helpers and text constants. Colours are compared as #rrggbb strings so
 * a failure shows the exact value. lighten is checked with the cases the painting tests depend on.
 */
#include "gui/look/Theme.h"

#include <gtest/gtest.h>

using namespace corvane::gui;

namespace
{
juce::String hex(const Rgb& c)
{
    // Packs the three channels into one integer and pads it to six hex digits. For example, {
    // 0x00, 0x01, 0xff } packs to 0x1ff, prints as 1ff and pads to #0001ff.
    return "#" + juce::String::toHexString(static_cast<int>(c.r << 16 | c.g << 8 | c.b)).paddedLeft('0', 6);
}
} // namespace

TEST(Theme, AccentColourFollowsTheRoleAndFallsBackToTextOutsideTheFiveFamilies)
{
    const struct
    {
        int role;
        const char* colour;
    } cases[] { { 0, "#4fd2ff" }, { 1, "#3fa9ff" }, { 2, "#5fe3d2" },  { 3, "#8ea2ff" },      { 4, "#6ee6a0" },
                { 5, "#e8eef3" }, { 7, "#e8eef3" }, { -1, "#e8eef3" }, { 1 << 30, "#e8eef3" } };
    // Roles 0 to 4 each have their own colour. Roles 5 and 7, a negative role and a huge one all
    // give the same text colour.
    for (const auto& c : cases)
        EXPECT_EQ(hex(accentColour(static_cast<Role>(c.role))), c.colour) << "role " << c.role;
}

TEST(Theme, CategoryColoursMatchTheCategoryOrderAndOutOfRangeIsWhite)
{
    const char* expected[] { "#6fc3ff", "#b48bff", "#ffc23d", "#ff7a52", "#ffd98a", "#f1e4cf", "#ffb3a1",
                             "#ff5d9e", "#9be37a", "#c9d1e3", "#a8f4ff", "#5ee0c8", "#ffa36b" };
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(hex(categoryColour(c)), expected[c]) << "category " << c;
    // Index 13 is the first one past the thirteen categories. -2147483647 - 1 is written that way
    // because the literal 2147483648 does not fit in an int; the expression gives the smallest
    // int.
    for (const int outside : { 13, -1, 255, -2147483647 - 1 })
        EXPECT_EQ(hex(categoryColour(outside)), "#ffffff") << "category " << outside;
}

TEST(Theme, LightenMovesChannelsTowardsWhiteRoundingHalvesAway)
{
    const struct
    {
        Rgb colour;
        float t;
        const char* expected;
    } cases[] {
        { { 0x5b, 0x65, 0x6e }, 0.08f, "#68717a" }, // pill hover, top
        { { 0x3a, 0x42, 0x49 }, 0.08f, "#4a5158" }, // pill hover, bottom
        { { 0x4f, 0xd2, 0xff }, 0.4f, "#95e4ff" },  // LED core
        { { 0x00, 0x01, 0xff }, 0.5f, "#8080ff" },  // 127.5 and 128 both give 128
        { { 0x12, 0x34, 0x56 }, 0.0f, "#123456" },  { { 0x12, 0x34, 0x56 }, 1.0f, "#ffffff" },
    };
    // lighten moves each channel towards 255 by t. For example, 0x5b is 91, and 91 + 164 × 0.08 =
    // 104.12 rounds to 104, which is 0x68. At t 0.5, channel 0 gives 127.5 and channel 1 gives
    // 128, and both must come out as 128.
    for (const auto& c : cases)
        EXPECT_EQ(hex(lighten(c.colour, c.t)), c.expected) << hex(c.colour) << " by " << c.t;
}

TEST(Theme, TextConstantsHoldTheirUnicodeMarks)
{
    const struct
    {
        const juce::String& text;
        std::vector<juce::juce_wchar> chars;
    } cases[] { { dotSeparator, { ' ', 0xb7, ' ' } },
                { wideDotSeparator, { ' ', ' ', 0xb7, ' ', ' ' } },
                { arrowMark, { ' ', 0x25b8 } },
                { starFilled, { 0x2605 } },
                { starEmpty, { 0x2606 } } };
    for (const auto& c : cases)
    {
        // Lengths are asserted first, so the per-character loop never reads past the end of a
        // shorter string.
        ASSERT_EQ(c.text.length(), static_cast<int>(c.chars.size())) << c.text;
        for (size_t i = 0; i < c.chars.size(); ++i)
            EXPECT_EQ(c.text[static_cast<int>(i)], c.chars[i]) << c.text << " at " << i;
    }
}
