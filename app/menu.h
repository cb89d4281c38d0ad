// The painted menu of the main window: background, player name, the two menu texts with their
// hover colour, the capture icons, and the pointer moves that keep the hover state.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

// Which menu text a point lies on (the HoverItem).
enum HoverItemValue : std::int8_t {
  kHoverNone = 0,
  kHoverTimeAttack = 1,  // "T i m e A t t a c k"
  kHoverResult = 10,     // "R e s u l t"
};

constexpr char kTimeAttackText[] = "T i m e A t t a c k";
constexpr char kResultText[] = "R e s u l t";
constexpr plat::Point kTimeAttackAt{40, 220};
constexpr plat::Point kResultAt{40, 250};
constexpr plat::Point kPlayerNameAt{40, 34};
constexpr plat::Rect kTimeAttackArea{40, 220, 160, 232};
constexpr plat::Rect kResultArea{40, 250, 120, 262};

constexpr plat::Colour kShadowColour = 0x00000000;
constexpr plat::Colour kTextColour = 0x00FFFFFF;
constexpr plat::Colour kHoverColour = 0x000000FF;  // red

// The face of the menu font, "ＭＳ ゴシック" in code page 932, and its cell height.
extern const char kMenuFontFace[];
constexpr int kMenuFontHeight = 12;

// Where the pointer last was and what it was on. (0, 0) and kHoverNone at program start.
struct MenuPointer {
  plat::Point LastPointer;  // client coordinates of the last pointer move (or the Enter key's point)
  std::int8_t HoverItem;    // a HoverItemValue; written on change by moves, by every paint and by CheckStart
};
extern MenuPointer Menu;

// The one font of the main window: made during static initialisation, deleted by the teardown
// (null afterwards).
extern plat::Font MenuFont;

// The two bitmaps of the menu, each loaded by the first paint into its own memory context and
// kept until the teardown.
struct MenuBitmap {
  bool loaded;
  plat::Bitmap bitmap;
  plat::DrawContext context;
  plat::Size size;
};
struct MenuPicture {
  MenuBitmap background;   // "IDB_BACK", 300 by 400
  MenuBitmap captureIcon;  // "IDB_CAPCUR", 32 by 32
};
extern MenuPicture Picture;

// Draws `text` at (x, y) in `colour` over a black shadow one pixel below and one to the right,
// in MenuFont with a transparent background.
void DrawShadowText(plat::DrawContext context, int x, int y, std::string_view text, plat::Colour colour);

// Draws the whole client area on `context`, the paint context of the current paint; loads the
// bitmaps on the first call. Stores the HoverItem it draws with.
void PaintMainWindow(plat::Window window, plat::DrawContext context);

// The menu text under Menu.LastPointer: kHoverTimeAttack, kHoverResult or kHoverNone.
std::int8_t HitTestMenu();

// WM_MOUSEMOVE: keeps the point, shows the capture cursor while a capture drag is in progress
// (the arrow otherwise), and repaints once when the pointer crosses into or out of a menu text.
void OnMouseMove(plat::Window window, int x, int y, unsigned keyFlags);

// Deletes each bitmap's memory context, then the bitmap; forgets both (teardown).
void ReleaseMenuPicture();

// Program-start state of the menu: pointer and hover reset, bitmaps forgotten (their desktop is
// gone), and MenuFont made again if a teardown deleted it. For tests and the scenario runner.
void ResetMenu();
