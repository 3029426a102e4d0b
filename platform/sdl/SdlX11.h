#pragma once
// What only the X window system can tell about a window. Elsewhere the
// answers are the neutral ones.
struct SDL_Window;

namespace engine::x11 {

// Whether a window manager is there to carry out a full-screen request (true
// off X11: the system does it itself).
bool FullScreenHonoured(SDL_Window* window);
// The window's size as the X server has it; false off X11.
bool SystemSize(SDL_Window* window, int* width, int* height);

}  // namespace engine::x11
