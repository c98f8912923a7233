/*
 * Two checks of the gui extension against a bare host window. The first creates an editor at scale
 * 1.5 through a shared helper, then embeds and shows it. It then pumps the host loop until the
 * single child window has the scaled size, and hides and destroys the editor and waits for the
 * child to go. The second never embeds the editor: it asks for resize hints and an adjusted size,
 * and checks the answer against whether the editor is resizable and whether it keeps a ratio.
 */
#include "tests/host/clap/ClapHostWindow.h"
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"
#include "tests/host/clap/ClapScaledEditor.h"

#include <gtest/gtest.h>

#include <utility>

using namespace corvane::clap;
using namespace corvane::clap::testing;

TEST(ClapGui, EditorEmbedsInTheHostWindowScalesAndGoesAway)
{
    HostWindow host;
    ASSERT_NE(host.display, nullptr) << "needs an X display";

    PluginInstance instance(loadedModule());
    const auto& gui = *extension<clap_plugin_gui_t>(instance.get(), CLAP_EXT_GUI);
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(gui.get_size(instance.get(), &width, &height)) << "no size before the editor exists";

    uint32_t scaledWidth = 0, scaledHeight = 0;
    ASSERT_NO_FATAL_FAILURE(
        createScaledEditor(gui, instance.get(), CLAP_WINDOW_API_X11, 1.5, scaledWidth, scaledHeight));

    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = host.window;
    ASSERT_TRUE(gui.set_parent(instance.get(), &parent));
    ASSERT_TRUE(gui.show(instance.get()));
    // The embedded window may appear, and reach its size, only once the host loop has run, so the
    // loop is pumped until both hold.
    instance.host().pumpUntil([&] {
        const auto children = host.children();
        return children.size() == 1 && host.size(children[0]) == std::make_pair(scaledWidth, scaledHeight);
    });

    const auto embedded = host.children();
    ASSERT_EQ(embedded.size(), 1u);
    const auto [shownWidth, shownHeight] = host.size(embedded[0]);
    EXPECT_EQ(shownWidth, scaledWidth);
    EXPECT_EQ(shownHeight, scaledHeight);

    EXPECT_TRUE(gui.hide(instance.get()));
    gui.destroy(instance.get());
    instance.host().pumpUntil([&host] { return host.children().empty(); });
    EXPECT_TRUE(host.children().empty());
}

TEST(ClapGui, ResizeHintsFollowTheEditor)
{
    HostWindow host;
    ASSERT_NE(host.display, nullptr) << "needs an X display";

    PluginInstance instance(loadedModule());
    const auto& gui = *extension<clap_plugin_gui_t>(instance.get(), CLAP_EXT_GUI);
    ASSERT_TRUE(gui.create(instance.get(), CLAP_WINDOW_API_X11, false));

    clap_gui_resize_hints_t hints {};
    const bool resizable = gui.can_resize(instance.get());
    // Hints are offered exactly when the editor says it can be resized.
    EXPECT_EQ(gui.get_resize_hints(instance.get(), &hints), resizable);

    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui.get_size(instance.get(), &width, &height));
    // Twice the width with only 7 more height is off any ratio, so a resizable editor must reshape
    // it and a fixed one must give back its own size.
    uint32_t askedWidth = width * 2, askedHeight = height + 7;
    ASSERT_TRUE(gui.adjust_size(instance.get(), &askedWidth, &askedHeight));
    if (!resizable)
    {
        EXPECT_EQ(askedWidth, width);
        EXPECT_EQ(askedHeight, height);
    }
    else if (hints.preserve_aspect_ratio)
    {
        EXPECT_NEAR(static_cast<double>(askedWidth) / askedHeight,
                    static_cast<double>(hints.aspect_ratio_width) / hints.aspect_ratio_height, 0.01);
    }
    gui.destroy(instance.get());
}
