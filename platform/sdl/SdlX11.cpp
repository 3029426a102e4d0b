/*
 * Asks the X server directly about an SDL window, through Xlib functions loaded at run time. Both
 * queries first need the function table from Xlib::Get and the native handles from X11Window; if
 * either is unavailable they give the neutral answer, true for full screen and false for the size.
 */
#include "platform/sdl/SdlX11.h"

// Xlib's own names (Status, Bool, ...) are macros: kept to this file, away from the engine's.
#include <SDL.h>
#include <SDL_syswm.h>

namespace engine::x11 {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib is opened at run time, as SDL opens it: nothing more to link, and
// nothing asked of a system without X11.
struct Xlib {
    using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using Sync = int (*)(Display*, Bool);
    GetAttributes getAttributes = nullptr;
    InternAtom internAtom = nullptr;
    GetProperty getProperty = nullptr;
    Free free = nullptr;
    Sync sync = nullptr;

    // Loads once, on the first call, and keeps the library open because the pointers are used from
    // then on. Null when the library or any function is missing.
    static const Xlib* Get() {
        static const Xlib lib = [] {
            Xlib x;
            void* so = SDL_LoadObject("libX11.so.6");
            if (!so) return x;
            x.internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(so, "XInternAtom"));
            x.getProperty = reinterpret_cast<GetProperty>(SDL_LoadFunction(so, "XGetWindowProperty"));
            x.free = reinterpret_cast<Free>(SDL_LoadFunction(so, "XFree"));
            x.sync = reinterpret_cast<Sync>(SDL_LoadFunction(so, "XSync"));
            // Loaded last and only when the others are present, so a non-null getAttributes
            // vouches for the whole table.
            if (x.internAtom && x.getProperty && x.free && x.sync)
                x.getAttributes = reinterpret_cast<GetAttributes>(SDL_LoadFunction(so, "XGetWindowAttributes"));
            return x;
        }();
        return lib.getAttributes ? &lib : nullptr;
    }
};

bool X11Window(SDL_Window* w, Display** display, Window* window) {
    SDL_SysWMinfo info;
    // SDL requires the caller's version in the struct before it fills in the rest.
    SDL_VERSION(&info.version);
    // A build with X11 support can still run on another driver such as Wayland, whose handles are
    // not X11 ones.
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return true;
}
#endif

}  // namespace

bool FullScreenHonoured(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const Xlib* x = Xlib::Get();
    Display* display = nullptr;
    Window window = 0;
    if (!x || !X11Window(w, &display, &window)) return true;
    XWindowAttributes a{};
    // The attributes are read for the root window, where window managers announce themselves.
    if (x->getAttributes(display, window, &a) == 0) return true;
    const Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property still returns Success, only with no items, so the count has to be checked
    // as well.
    const bool found = x->getProperty(display, a.root, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                                      &data) == Success &&
                       items == 1;
    // Xlib allocates this buffer and may do so even when nothing was found.
    if (data) x->free(data);
    return found;
#else
    static_cast<void>(w);
    return true;
#endif
}

bool SystemSize(SDL_Window* w, int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const Xlib* x = Xlib::Get();
    Display* display = nullptr;
    Window window = 0;
    if (!x || !X11Window(w, &display, &window)) return false;
    // Waits until the server has handled earlier requests, so a resize just sent is taken into
    // account. False keeps queued events for SDL.
    x->sync(display, False);
    XWindowAttributes a{};
    if (x->getAttributes(display, window, &a) == 0) return false;
    *width = a.width;
    *height = a.height;
    return true;
#else
    static_cast<void>(w);
    static_cast<void>(width);
    static_cast<void>(height);
    return false;
#endif
}

}  // namespace engine::x11
