#include "tests/host/clap/ClapModule.h"
#include "tests/host/clap/ClapPluginInstance.h"
#include "tests/host/clap/ClapScaledEditor.h"
#include "tests/host/clap/ClapSizeContract.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include <windows.h>

// The editor embedded in a Win32 window of the host's own, as Windows hosts embed it: the host
// window lives on this thread and the test host's loop dispatches its messages.
using namespace corvane::clap;
using namespace corvane::clap::testing;

namespace
{
class HostWindow
{
public:
    HostWindow()
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"CorvaneTestHostWindow";
        RegisterClassW(&windowClass); // fails harmlessly when a previous test registered it
        window = CreateWindowExW(0, windowClass.lpszClassName, L"Test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 1250, 1000, nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~HostWindow() { DestroyWindow(window); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    std::vector<HWND> children() const
    {
        std::vector<HWND> found;
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
            found.push_back(child);
        return found;
    }

    static std::pair<uint32_t, uint32_t> size(HWND child)
    {
        RECT area {};
        GetClientRect(child, &area);
        return { static_cast<uint32_t>(area.right - area.left), static_cast<uint32_t>(area.bottom - area.top) };
    }

    // How many different colours the window shows on screen: its background alone until the
    // editor paints, then the shades of its text and controls as well.
    static size_t distinctColours(HWND child)
    {
        const auto [width, height] = size(child);
        HDC screen = GetDC(child);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, static_cast<int>(width), static_cast<int>(height));
        auto* previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, static_cast<int>(width), static_cast<int>(height), screen, 0, 0, SRCCOPY);
        SelectObject(memory, previous);

        BITMAPINFO format {};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = static_cast<LONG>(width);
        format.bmiHeader.biHeight = -static_cast<LONG>(height);
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        GetDIBits(memory, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS);

        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(child, screen);
        return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    }

    HWND window = nullptr;
};

// Runs the host's loop until the embedded editor shows more than a few colours, for at most
// five seconds.
bool editorPainted(PluginInstance& instance, const HostWindow& host)
{
    return instance.host().pumpUntil([&host] {
        const auto children = host.children();
        return children.size() == 1 && HostWindow::distinctColours(children[0]) > 16;
    });
}

// Embeds the created editor in the host's window and shows it until it has painted.
void showInHostWindow(const clap_plugin_gui_t& gui, PluginInstance& instance, const HostWindow& host)
{
    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_WIN32;
    parent.win32 = host.window;
    ASSERT_TRUE(gui.set_parent(instance.get(), &parent));
    ASSERT_TRUE(gui.show(instance.get()));
    ASSERT_TRUE(editorPainted(instance, host)) << "the editor never painted in the host's window";
}
} // namespace

TEST(ClapWin32Gui, EditorEmbedsInTheHostWindowPaintsScalesAndGoesAway)
{
    HostWindow host;
    ASSERT_NE(host.window, nullptr);

    PluginInstance instance(loadedModule());
    const auto& gui = *extension<clap_plugin_gui_t>(instance.get(), CLAP_EXT_GUI);
    uint32_t scaledWidth = 0, scaledHeight = 0;
    ASSERT_NO_FATAL_FAILURE(
        createScaledEditor(gui, instance.get(), CLAP_WINDOW_API_WIN32, 1.25, scaledWidth, scaledHeight));

    ASSERT_NO_FATAL_FAILURE(showInHostWindow(gui, instance, host));
    ASSERT_EQ(host.children().size(), 1u);
    EXPECT_EQ(HostWindow::size(host.children()[0]), std::make_pair(scaledWidth, scaledHeight));

    EXPECT_TRUE(gui.hide(instance.get()));
    gui.destroy(instance.get());
    instance.host().pump(50);
    EXPECT_TRUE(host.children().empty());
}

TEST(ClapWin32Gui, AdjustedSizesStayPutAndAreSetExactlyWhileARefusedSizeChangesNothing)
{
    HostWindow host;
    ASSERT_NE(host.window, nullptr);

    PluginInstance instance(loadedModule());
    const auto& gui = *extension<clap_plugin_gui_t>(instance.get(), CLAP_EXT_GUI);
    ASSERT_TRUE(gui.create(instance.get(), CLAP_WINDOW_API_WIN32, false));
    ASSERT_NO_FATAL_FAILURE(showInHostWindow(gui, instance, host));

    checkSizeContract(instance, [&host] {
        const auto children = host.children();
        if (children.size() != 1)
            return GuiSize { 0, 0 };
        const auto [width, height] = HostWindow::size(children[0]);
        return GuiSize { width, height };
    });
    gui.destroy(instance.get());
    instance.host().pump(50);
}
