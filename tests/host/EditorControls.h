#pragma once

// Where a user finds the designed editor's controls on a new instance (the start-up preset holds
// every parameter at its default), in the window's pixels at scale 1, and the parameters a press
// on each one takes hold of. Both formats' host tests reach for them with the screen's pointer.

#include <algorithm>
#include <string>
#include <vector>

namespace corvane::testing
{
struct CanvasPoint
{
    int x, y;
};

// The centre of the tile that shows the page: tiles are 120 x 56 at x 16, from y 64 every 63.2.
inline CanvasPoint tileCentre(int page)
{
    constexpr int tops[] { 64, 127, 190, 254, 317, 380 };
    return { 76, tops[page] + 28 };
}

struct HeldControl
{
    const char* name;
    int page; // the page that shows it (the PERFORM strip shows on every page)
    CanvasPoint at;
    std::vector<const char*> parameters;
};

// One of each kind of control, at a point where a press takes it.
inline const std::vector<HeldControl>& heldControls()
{
    static const std::vector<HeldControl> controls {
        { "PERFORM knob", 2, { 328, 497 }, { "cutoff" } },         // third knob of the strip
        { "segmented selector", 2, { 395, 423 }, { "f_type" } },   // "BP 12", under the filter display
        { "toggle chip", 4, { 522, 423 }, { "lfo_retrig" } },      // "RETRIG"
        { "filter handle", 2, { 348, 264 }, { "cutoff", "res" } }, // anywhere on the filter display
        { "envelope dot", 3, { 170, 116 }, { "aenv_a" } },         // the amplifier's attack peak
    };
    return controls;
}

// The PERFORM strip's cutoff knob, on every page.
inline constexpr CanvasPoint cutoffKnob { 328, 497 };

// How often a host's log of one parameter, "b" begin, "s" value, "e" end, holds one of them.
inline int count(const std::string& kinds, char kind)
{
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
}
} // namespace corvane::testing
