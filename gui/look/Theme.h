#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace corvane::gui
{
// An opaque colour; widgets add an alpha byte only where they draw translucently.
struct Rgb
{
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;

    bool operator==(const Rgb&) const = default;
};

juce::Colour toColour(const Rgb& c, std::uint8_t alpha = 0xff);

struct Palette
{
    Rgb bgTop;
    Rgb bgBottom;
    Rgb text;
    Rgb textDim;
    std::array<Rgb, 5> accents;
    float shade;
    Rgb greyLight;
    Rgb greyMid;
    Rgb greyDark;
};

// The one palette; its address also keys the knob body cache.
extern const Palette palette;

// The accent family of a widget; the stored value indexes the palette's accents.
enum class Role : std::int32_t
{
    Osc = 0,
    Filter = 1,
    Env = 2,
    Lfo = 3,
    Fx = 4,
    Perform = 5
};

// The role's accent; anything that is not one of the five accent families draws in the text colour.
Rgb accentColour(Role role);

// Moves each channel the fraction t of the way towards white.
Rgb lighten(const Rgb& c, float t);

// The colour of preset category c (0..12), white for anything else.
Rgb categoryColour(int category);

extern const std::array<std::uint8_t, 13> categoryRed;
extern const std::array<std::uint8_t, 13> categoryGreen;
extern const std::array<std::uint8_t, 13> categoryBlue;

// Every widget receives one, so that its dependency on the theme is visible; it holds nothing.
struct ThemeSource
{
};

extern const juce::String dotSeparator;
extern const juce::String wideDotSeparator;
extern const juce::String arrowMark;
extern const juce::String starFilled;
extern const juce::String starEmpty;
} // namespace corvane::gui
