/*
 * Defines the one colour palette, the per-category colour tables and the separator and star
 * strings, along with the small colour helpers built on them. Colours are stored as opaque Rgb
 * values and become juce::Colour only when drawn, taking their alpha at that point.
 */
#include "gui/look/Theme.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui
{
// Fields follow Palette's declared order: two backgrounds, text, dim text, five accents, shade,
// then three greys.
const Palette palette {
    { 0x26, 0x2d, 0x34 },
    { 0x14, 0x18, 0x1d },
    { 0xe8, 0xee, 0xf3 },
    { 0xa3, 0xb0, 0xbc },
    { { { 0x4f, 0xd2, 0xff },
        { 0x3f, 0xa9, 0xff },
        { 0x5f, 0xe3, 0xd2 },
        { 0x8e, 0xa2, 0xff },
        { 0x6e, 0xe6, 0xa0 } } },
    0.12f,
    { 0x9a, 0xa6, 0xb1 },
    { 0x78, 0x84, 0x90 },
    { 0x56, 0x61, 0x6b },
};

// Strings, Pad, Pluck, Lead, Keys, Synth Piano, E-Piano, Bass, Wind, Metal, Glass, FX, Percussion.
const std::array<std::uint8_t, 13> categoryRed { 0x6f, 0xb4, 0xff, 0xff, 0xff, 0xf1, 0xff,
                                                 0xff, 0x9b, 0xc9, 0xa8, 0x5e, 0xff };
// The three tables run in parallel, indexed by category; categoryColour takes one byte from each.
const std::array<std::uint8_t, 13> categoryGreen { 0xc3, 0x8b, 0xc2, 0x7a, 0xd9, 0xe4, 0xb3,
                                                   0x5d, 0xe3, 0xd1, 0xf4, 0xe0, 0xa3 };
const std::array<std::uint8_t, 13> categoryBlue { 0xff, 0xff, 0x3d, 0x52, 0x8a, 0xcf, 0xa1,
                                                  0x9e, 0x7a, 0xe3, 0xff, 0xc8, 0x6b };

const juce::String dotSeparator = juce::String::fromUTF8(" \xc2\xb7 ");
const juce::String wideDotSeparator = juce::String::fromUTF8("  \xc2\xb7  ");
const juce::String arrowMark = juce::String::fromUTF8(" \xe2\x96\xb8");
const juce::String starFilled = juce::String::fromUTF8("\xe2\x98\x85");
const juce::String starEmpty = juce::String::fromUTF8("\xe2\x98\x86");

juce::Colour toColour(const Rgb& c, std::uint8_t alpha)
{
    return juce::Colour(c.r, c.g, c.b, alpha);
}

Rgb accentColour(Role role)
{
    // Perform's stored value, 5, lies past the five accents, so it falls through to the text
    // colour.
    const auto index = static_cast<std::uint32_t>(role);
    return index < palette.accents.size() ? palette.accents[index] : palette.text;
}

Rgb lighten(const Rgb& c, float t)
{
    const auto channel = [t](std::uint8_t value) {
        const float v = static_cast<float>(value);
        // t = 0 leaves a channel as it is and t = 1 makes it 255; 100 at t = 0.5 gives 177.5,
        // which rounds to 178. The clamp stops a t outside [0, 1] from wrapping the byte.
        return static_cast<std::uint8_t>(std::clamp(std::lround(v + (255.0f - v) * t), 0L, 255L));
    };
    return { channel(c.r), channel(c.g), channel(c.b) };
}

Rgb categoryColour(int category)
{
    // Casting to unsigned turns negatives into very large values, so one comparison rejects both
    // ends.
    const auto index = static_cast<unsigned>(category);
    if (index >= categoryRed.size())
        return { 0xff, 0xff, 0xff };
    return { categoryRed[index], categoryGreen[index], categoryBlue[index] };
}
} // namespace corvane::gui
