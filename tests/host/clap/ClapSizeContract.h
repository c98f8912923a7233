#pragma once

#include "tests/host/clap/ClapPluginInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace corvane::clap::testing
{
struct GuiSize
{
    uint32_t width, height;
    bool operator==(const GuiSize&) const = default;
};

inline void PrintTo(const GuiSize& s, std::ostream* out)
{
    *out << s.width << " x " << s.height;
}

// In the editor's own pixels, asked at each host scale times that scale: nothing at all, the
// limits and a pixel either side of them, sizes a pixel off the aspect ratio either way or far
// off it, and the largest numbers a host can send.
inline constexpr GuiSize sizesAsked[] {
    { 0, 0 },
    { 1, 1 },
    { 500, 300 },
    { 674, 419 },
    { 675, 420 },
    { 676, 421 },
    { 900, 560 },
    { 909, 560 },
    { 909, 566 },
    { 910, 566 },
    { 1000, 600 },
    { 1000, 1000 },
    { 2000, 500 },
    { 500, 2000 },
    { 1171, 729 },
    { 1350, 840 },
    { 1799, 1119 },
    { 1800, 1120 },
    { 1801, 1121 },
    { 3000, 2000 },
    { UINT32_MAX, 700 },
    { 1200, UINT32_MAX },
    { UINT32_MAX, UINT32_MAX },
};

// The smallest and largest a host may set, and scales whose products are fractions of a pixel.
inline constexpr double hostScales[] { 1.0, 0.5, 1.1, 8.0, 1.25, 1.5, 2.0 };

// Windows larger than this many times the editor's largest size are sized but never painted or
// measured on screen: at the largest host scale a window image would take hundreds of MB.
inline constexpr double largestScaleShown = 2.0;

inline uint32_t timesScale(uint32_t pixels, double scale)
{
    return pixels == UINT32_MAX ? pixels : static_cast<uint32_t>(std::lround(pixels * scale));
}

inline std::vector<unsigned char> savedState(const clap_plugin_t* plugin)
{
    MemoryOutput out;
    EXPECT_TRUE(extension<clap_plugin_state_t>(plugin, CLAP_EXT_STATE)->save(plugin, out.stream()));
    return out.bytes;
}

// Resizes an open, embedded editor as a host does while the user drags its window, at every host
// scale: each asked size through adjust_size, adjust_size again, set_size and get_size. What
// adjust_size gives is its own adjustment, fits in the size asked (unless that is below the
// smallest), and set_size takes it exactly; set_size of any other size either gives exactly that
// size or changes nothing, not even the scale the editor keeps in the state. `shownSize` reads
// the size of the editor's window in the host's window.
inline void checkSizeContract(PluginInstance& instance, const std::function<GuiSize()>& shownSize)
{
    const auto* plugin = instance.get();
    const auto& gui = *extension<clap_plugin_gui_t>(plugin, CLAP_EXT_GUI);
    const auto current = [&] {
        GuiSize s { 0, 0 };
        EXPECT_TRUE(gui.get_size(plugin, &s.width, &s.height));
        return s;
    };
    const auto adjusted = [&](GuiSize s) {
        EXPECT_TRUE(gui.adjust_size(plugin, &s.width, &s.height));
        return s;
    };

    for (const double scale : hostScales)
    {
        ASSERT_TRUE(gui.set_scale(plugin, scale));
        const auto smallest = adjusted({ 0, 0 });
        for (const auto& logical : sizesAsked)
        {
            const GuiSize asked { timesScale(logical.width, scale), timesScale(logical.height, scale) };
            SCOPED_TRACE(::testing::Message()
                         << "scale " << scale << ", asked " << asked.width << " x " << asked.height);
            const auto once = adjusted(asked);
            EXPECT_EQ(adjusted(once), once) << "adjusting again";
            if (asked.width >= smallest.width && asked.height >= smallest.height)
            {
                EXPECT_TRUE(once.width <= asked.width && once.height <= asked.height)
                    << "adjusted to " << once.width << " x " << once.height << ", which does not fit";
            }

            const auto sizeBefore = current();
            const auto stateBefore = savedState(plugin);
            if (gui.set_size(plugin, asked.width, asked.height))
                EXPECT_EQ(current(), asked) << "set as asked";
            else
            {
                EXPECT_EQ(current(), sizeBefore) << "refused, yet resized";
                EXPECT_EQ(savedState(plugin), stateBefore) << "refused, yet the stored scale changed";
            }

            EXPECT_TRUE(gui.set_size(plugin, once.width, once.height)) << "the adjusted size is refused";
            EXPECT_EQ(current(), once) << "the adjusted size is not the size set";
        }
        if (scale <= largestScaleShown)
        {
            const auto last = current();
            instance.host().pumpUntil([&] { return shownSize() == last; });
            EXPECT_EQ(shownSize(), last) << "the window on screen, at scale " << scale;
        }
    }
}
} // namespace corvane::clap::testing
