/*
 * Each test gets a host window, a screen watcher and one plug-in instance from the fixture, and
 * SetUp stops before the body when the display or damage extension is missing. The helpers drive
 * the gui extension through it. Painting is watched through ScreenWatch, which is handed a
 * callback that pumps the instance's host loop, so no paint is seen unless that loop runs. States
 * are handled as raw bytes: four bytes of magic, a four-byte length with the low byte first, then
 * the text and its nul. The helpers find and rewrite attributes in that text by searching for the
 * name followed by an equals sign and a quote.
 */
#include "tests/host/ScreenWatch.h"
#include "tests/host/clap/ClapHostWindow.h"
#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"
#include "tests/host/clap/ClapSizeContract.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

// The designed editor through our CLAP gui extension, in a host window on the test's X display:
// its sizes, the page and size a state brings, and what parameter changes and idleness cost.

using namespace corvane::clap;
using namespace corvane::clap::testing;
using corvane::testing::ScreenWatch;

namespace
{
struct Size
{
    uint32_t width, height;
    bool operator==(const Size&) const = default;
};

void PrintTo(const Size& s, std::ostream* out)
{
    *out << s.width << " x " << s.height;
}

class ClapEditor : public ::testing::Test
{
protected:
    HostWindow window;
    ScreenWatch screen;
    // Tests may replace this pointer to get a fresh instance, which destroys the old object. Every
    // helper reads through the pointer, so it follows the new instance.
    std::unique_ptr<PluginInstance> instance = std::make_unique<PluginInstance>(loadedModule());

    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs, so no test body runs without a
        // display or without damage.
        ASSERT_NE(window.display, nullptr) << "needs an X display";
        ASSERT_TRUE(screen.connected()) << "needs the damage extension";
    }

    // The extension is looked up on each call, so after the instance is replaced it belongs to the
    // new one.
    const clap_plugin_gui_t& gui() const { return *extension<clap_plugin_gui_t>(instance->get(), CLAP_EXT_GUI); }
    const clap_plugin_t* plugin() const { return instance->get(); }

    Size size() const
    {
        Size s { 0, 0 };
        // On a refusal, such as get_size before create, this records a failure and returns 0 x 0.
        EXPECT_TRUE(gui().get_size(plugin(), &s.width, &s.height));
        return s;
    }

    Size adjusted(Size asked) const
    {
        // adjust_size rewrites its arguments in place. They act on the by-value copy, so the
        // caller's size is unchanged and the adjusted one is returned.
        EXPECT_TRUE(gui().adjust_size(plugin(), &asked.width, &asked.height));
        return asked;
    }

    // Creates the editor and embeds it in the host window, as CLAP's documented order has it.
    void open()
    {
        ASSERT_TRUE(gui().create(plugin(), CLAP_WINDOW_API_X11, false));
        clap_window_t parent {};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window.window;
        ASSERT_TRUE(gui().set_parent(plugin(), &parent));
        ASSERT_TRUE(gui().show(plugin()));
    }

    void close()
    {
        gui().destroy(plugin());
        // The host loop is pumped after destroy so that whatever the destroy leaves to that loop
        // is handled before the test goes on.
        instance->host().pump(50);
    }

    // This passes the editor's unscaled 900 x 560 and the host loop to ScreenWatch, which pumps
    // the loop while it waits.
    bool painted() { return screen.waitUntilPainted(window.window, 900, 560, hostLoop()); }
    void settle() { screen.settle(window.window, hostLoop()); }
    ScreenWatch::HostLoop hostLoop()
    {
        return [this](int milliseconds) { instance->host().pump(milliseconds); };
    }

    std::vector<unsigned char> saveState() const
    {
        MemoryOutput out;
        EXPECT_TRUE(extension<clap_plugin_state_t>(plugin(), CLAP_EXT_STATE)->save(plugin(), out.stream()));
        return out.bytes;
    }

    void loadState(std::vector<unsigned char> bytes) const
    {
        MemoryInput in(std::move(bytes));
        ASSERT_TRUE(extension<clap_plugin_state_t>(plugin(), CLAP_EXT_STATE)->load(plugin(), in.stream()));
    }
};

// The state text's attribute, as the processor writes it.
std::string attribute(const std::vector<unsigned char>& state, const std::string& name)
{
    const std::string text(state.begin(), state.end());
    // The match needs the leading space, so a name that ends another name does not match: "
    // Scale=\"" is not found inside " uiScale=\"".
    const auto at = text.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    // The 3 skips the space, the equals sign and the opening quote. An attribute that is absent
    // gives an empty string.
    const auto from = at + name.size() + 3;
    return text.substr(from, text.find('"', from) - from);
}

// The same state with one attribute's value replaced: magic, text length, the text and its nul.
std::vector<unsigned char> withAttribute(const std::vector<unsigned char>& state, const std::string& name,
                                         const std::string& value)
{
    // The attribute must already be in the state. This drops the 4 magic bytes, the 4 length bytes
    // and the trailing nul to leave the bare text.
    std::string text(state.begin() + 8, state.end() - 1);
    const auto from = text.find(" " + name + "=\"") + name.size() + 3;
    text.replace(from, text.find('"', from) - from, value);
    std::vector<unsigned char> block(state.begin(), state.begin() + 4);
    // The length counts the nul and is written low byte first. A 120-character text gives 121,
    // written as the bytes 121, 0, 0, 0.
    const auto length = static_cast<uint32_t>(text.size() + 1);
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back(static_cast<unsigned char>(length >> shift));
    block.insert(block.end(), text.begin(), text.end());
    block.push_back(0);
    return block;
}

// The strongest channel distance of the nearest pixel of an area to a colour.
int distanceTo(const std::vector<std::uint32_t>& pixels, std::uint32_t colour)
{
    // 256 is above any channel difference, so an empty area returns 256 and fails every closeness
    // check.
    int best = 256;
    for (const auto p : pixels)
    {
        int worst = 0;
        // Only the low three bytes are compared and the top byte is ignored. Against 0x8ea2ff, the
        // pixel 0x8ca0ff differs by 2 in two channels, so its distance is 2.
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xff)
                                             - static_cast<int>((colour >> shift) & 0xff)));
        best = std::min(best, worst);
    }
    return best;
}
} // namespace

TEST_F(ClapEditor, OffersItsSizeLimitsAndAspectRatio)
{
    ASSERT_TRUE(gui().create(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_EQ(size(), (Size { 900, 560 }));
    EXPECT_TRUE(gui().can_resize(plugin()));
    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE(gui().get_resize_hints(plugin(), &hints));
    EXPECT_TRUE(hints.preserve_aspect_ratio);
    // 900 : 560 reduces to 45 : 28, so the hints must satisfy width * 28 == height * 45 whatever
    // the units.
    EXPECT_EQ(hints.aspect_ratio_width * 28, hints.aspect_ratio_height * 45) << "900 : 560";

    // An ask below the smallest size gives 675 x 420, which is 0.75 of 900 x 560. An ask above the
    // largest gives 1800 x 1120, which is twice it. Sizes on the ratio between those two come back
    // unchanged.
    const struct
    {
        Size asked, given;
    } cases[] {
        { { 500, 300 }, { 675, 420 } },   { { 3000, 2000 }, { 1800, 1120 } }, { { 1350, 840 }, { 1350, 840 } },
        { { 1170, 728 }, { 1170, 728 } }, { { 675, 420 }, { 675, 420 } },     { { 1800, 1120 }, { 1800, 1120 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(adjusted(c.asked), c.given) << c.asked.width;
    const auto square = adjusted({ 1000, 1000 });
    EXPECT_NEAR(static_cast<double>(square.width) / square.height, 900.0 / 560.0, 0.01);
    EXPECT_EQ(size(), (Size { 900, 560 })) << "asking changes nothing";

    // The host's own scale multiplies the editor's.
    ASSERT_TRUE(gui().set_scale(plugin(), 1.5));
    // The size is 1.5 times 900 x 560.
    EXPECT_EQ(size(), (Size { 1350, 840 }));
    gui().destroy(plugin());
}

TEST_F(ClapEditor, AdjustedSizesStayPutAndAreSetExactlyWhileARefusedSizeChangesNothing)
{
    open();
    ASSERT_TRUE(painted());
    checkSizeContract(*instance, [this] {
        const auto children = window.children();
        if (children.size() != 1)
            return GuiSize { 0, 0 };
        const auto [width, height] = window.size(children[0]);
        return GuiSize { width, height };
    });
    close();
}

TEST_F(ClapEditor, SetSizeTakesTheSizeTheEditorOpenedAtThoughAdjustingWouldMoveIt)
{
    // A stored scale between two sizes of the aspect ratio's row: 900.6 x 560.37 opens at 901 x 560.
    loadState(withAttribute(saveState(), "uiScale", "1.000666"));
    open();
    // Opening rounds 900.6 x 560.37 to 901 x 560, which is off the ratio, so adjust_size moves it.
    ASSERT_EQ(size(), (Size { 901, 560 }));
    ASSERT_NE(adjusted(size()), size());
    // The saved state is compared byte for byte, so set_size at the size already reported must not
    // rewrite the stored scale.
    const auto state = saveState();

    EXPECT_TRUE(gui().set_size(plugin(), 901, 560));
    EXPECT_EQ(size(), (Size { 901, 560 }));
    EXPECT_EQ(saveState(), state);
    close();
}

TEST_F(ClapEditor, HostScalesNoScreenCanUseAreRefusedAndTheEditorKeepsPainting)
{
    open();
    ASSERT_TRUE(painted());
    // The editor at its largest, where a huge host scale asks for the largest window.
    ASSERT_TRUE(gui().set_size(plugin(), 1800, 1120));
    instance->host().pump(50);

    const struct
    {
        double scale;
        bool accepted;
    } cases[] {
        { 2.0, true },       { 0.0, false },  { -0.0, false }, { -1.5, false },  { std::nan(""), false },
        { INFINITY, false }, { 16.5, false }, { 18.0, false }, { 100.0, false }, { 1.0e9, false },
        { 0.49, false },     { 8.01, false }, { 0.5, true },   { 8.0, true },    { 1.0, true },
    };
    // This keeps the last accepted scale, because a refused scale must leave the size and the
    // limits where the previous scale put them.
    double scale = 1.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(gui().set_scale(plugin(), c.scale), c.accepted);
        scale = c.accepted ? c.scale : scale;
        // The sizes are rounded to nearest: 1120 at 1.5 gives 1680, and 675 at 0.5 gives 337.5,
        // which lround takes to 338.
        const auto times = [scale](uint32_t logical) { return static_cast<uint32_t>(std::lround(logical * scale)); };
        EXPECT_EQ(size(), (Size { times(1800), times(1120) }));
        // UINT32_MAX asks for the largest size and 1 x 1 asks for the smallest, both at the
        // current scale.
        EXPECT_EQ(adjusted({ UINT32_MAX, UINT32_MAX }), (Size { times(1800), times(1120) }));
        EXPECT_EQ(adjusted({ 1, 1 }), (Size { times(675), times(420) }));
        // A paint at the size of a refused scale is what would bring the host down. The largest
        // scale accepted is left unpainted: its window image would take over 500 MB.
        if (scale <= 2.0)
            instance->host().pump(30);
    }
    // By now the last case has left the scale at 1.0, and the editor must still paint after every
    // scale it refused.
    EXPECT_TRUE(painted());
    close();
}

TEST_F(ClapEditor, ReopensAtTheSizeItWasGivenAndTheSizeAndPageAStateHolds)
{
    open();
    ASSERT_TRUE(painted());
    ASSERT_TRUE(gui().set_size(plugin(), 1350, 840));
    instance->host().pump(50);
    EXPECT_EQ(size(), (Size { 1350, 840 }));
    // 1350 x 840 is 1.5 times the editor's own size, and the state stores that factor.
    EXPECT_EQ(attribute(saveState(), "uiScale"), "1.5");
    close();
    // Created again with no parent, the same instance reports the size it was last given.
    ASSERT_TRUE(gui().create(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_EQ(size(), (Size { 1350, 840 })) << "the same instance, opened again";
    close();

    // Another instance, given a state of page 4 (LFO) at 1.3 times the size.
    auto state = withAttribute(withAttribute(saveState(), "uiScale", "1.3"), "focus", "4");
    // Reassigning destroys the earlier instance, so the state taken from it is loaded into a fresh
    // one.
    instance = std::make_unique<PluginInstance>(loadedModule());
    loadState(state);
    open();
    // This is 1.3 times 900 x 560.
    EXPECT_EQ(size(), (Size { 1170, 728 }));
    ASSERT_TRUE(painted());

    // The selected tile's dot is filled with its accent; the others show a ring.
    const auto dot = [&](int tile) {
        // Positions are in unscaled units, then multiplied by 1.3. For tile 4, (64 + 252.8 + 28) *
        // 1.3 = 448.24, which truncates to 448, and x is 36, so the 3 x 3 area starts at 35, 447.
        const int y = static_cast<int>((64.0f + 63.2f * static_cast<float>(tile) + 28.0f) * 1.3f);
        return screen.pixels(window.window, static_cast<int>(28.0f * 1.3f) - 1, y - 1, 3, 3);
    };
    EXPECT_LT(distanceTo(dot(4), 0x8ea2ff), 12) << "the LFO tile is selected";
    EXPECT_GT(distanceTo(dot(2), 0x3fa9ff), 40) << "the FILTER tile is not";
    close();
}

TEST_F(ClapEditor, AnIdleOpenEditorPaintsNothing)
{
    open();
    ASSERT_TRUE(painted());
    settle();
    instance->host().pump(1000);
    EXPECT_EQ(screen.takePaints(), 0) << "no timer repaints while nothing changes";
    close();
}

TEST_F(ClapEditor, CutoffAutomatedEveryBlockFromTheAudioThreadRefreshesTheFilterTileAFewTimes)
{
    // The plug-in is activated for 32-sample blocks, matching the blocks the audio thread sends.
    ASSERT_TRUE(instance->activate(48000.0, 32));
    open();
    ASSERT_TRUE(painted());
    settle();
    // The FILTER tile's subtitle: "LP 24  ·  1.8 kHz" at first.
    const auto subtitle = [&] { return screen.pixels(window.window, 44, 221, 88, 25); };
    const auto before = subtitle();
    ASSERT_FALSE(before.empty());

    std::thread audio([&] {
        const auto cutoff = parameterHash("cutoff");
        for (int b = 0; b < 3000; ++b) // two seconds at 48 kHz
        {
            InputEvents events;
            // Event times cycle through a block's 32 samples, and the cutoff steps from 200 to
            // 4160 over 100 blocks, so consecutive blocks always carry different values.
            events.paramValue(static_cast<uint32_t>(b % 32), cutoff, 200.0 + 40.0 * (b % 100));
            instance->process(32, events);
        }
    });
    audio.join();
    EXPECT_EQ(screen.takePaints(), 0) << "nothing is painted until the host's loop runs";

    instance->host().pump(500);
    const int paints = screen.takePaints();
    EXPECT_GT(paints, 0);
    EXPECT_LE(paints, 5) << "any number of changes gives a handful of refreshes";
    EXPECT_NE(subtitle(), before) << "the subtitle shows the new cutoff";
    close();
    instance->deactivate();
}
