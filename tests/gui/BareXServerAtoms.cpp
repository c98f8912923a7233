// A bare virtual X server runs no window manager, so the window-manager atoms that JUCE only looks
// up (it never creates them) are missing, and its first window would fail with BadAtom. Creating
// them before JUCE opens its connection makes the server look like an ordinary desktop.
#include <X11/Xlib.h>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        const char* names[] { "KWM_WIN_DECORATION",
                              "WM_CHANGE_STATE",
                              "WM_DELETE_WINDOW",
                              "WM_PROTOCOLS",
                              "WM_STATE",
                              "WM_TAKE_FOCUS",
                              "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                              "_MOTIF_WM_HINTS",
                              "_NET_FRAME_EXTENTS",
                              "_NET_WM_ALLOWED_ACTIONS",
                              "_NET_WM_PING",
                              "_NET_WM_STATE",
                              "_NET_WM_STATE_FULLSCREEN",
                              "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_WINDOW_TYPE",
                              "_NET_WM_WINDOW_TYPE_COMBO",
                              "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WORKAREA",
                              "_WIN_HINTS" };
        for (const char* name : names)
            XInternAtom(display, name, False);
        XSync(display, False);
    }

    // The connection stays open until the program ends, on purpose: a server whose last client
    // leaves resets and forgets its atoms.
    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    WindowManagerAtoms(const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator=(const WindowManagerAtoms&) = delete;

    Display* display = nullptr;
};

const WindowManagerAtoms atoms;
} // namespace
