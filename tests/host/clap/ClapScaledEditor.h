#pragma once

#include "plugin/clap/ClapExtensionsAbi.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace corvane::clap::testing
{
// Creates the instance's editor for a window API and scales it, checking what the plug-in
// reports on the way: one editor per instance, a size, then that size times the scale, which
// lands in `scaledWidth` and `scaledHeight`. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void createScaledEditor(const clap_plugin_gui_t& gui, const clap_plugin_t* plugin, const char* api,
                               double scale, uint32_t& scaledWidth, uint32_t& scaledHeight)
{
    ASSERT_TRUE(gui.create(plugin, api, false));
    EXPECT_FALSE(gui.create(plugin, api, false)) << "one editor per instance";
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui.get_size(plugin, &width, &height));
    ASSERT_GT(width, 0u);
    ASSERT_GT(height, 0u);

    ASSERT_TRUE(gui.set_scale(plugin, scale));
    ASSERT_TRUE(gui.get_size(plugin, &scaledWidth, &scaledHeight));
    EXPECT_NEAR(scaledWidth, width * scale, 1.0);
    EXPECT_NEAR(scaledHeight, height * scale, 1.0);
}
} // namespace corvane::clap::testing
