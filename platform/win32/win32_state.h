// State shared by the files of the win32 backend.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace win32 {

// Set once by RegisterWindowClass; lives for the whole program.
struct BackendState {
  HINSTANCE instance = nullptr;              // the module whose resources are loaded
  plat::WindowProc mainProcedure = nullptr;  // the game's procedure of the class
  HWND mainWindow = nullptr;                 // the window created by CreateMainWindow
};
extern BackendState Backend;

inline HWND ToHwnd(plat::Window window) { return reinterpret_cast<HWND>(window); }
inline plat::Window ToWindow(HWND window) { return reinterpret_cast<plat::Window>(window); }
inline HDC ToHdc(plat::DrawContext context) { return reinterpret_cast<HDC>(context); }

}  // namespace win32
