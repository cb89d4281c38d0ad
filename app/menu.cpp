// Painting of the main window and the hover state of its two menu texts.
#include "app/menu.h"

#include "app/app_instance.h"
#include "capture/capture.h"
#include "players/roster.h"

// "ＭＳ ゴシック": full-width M and S, one ASCII blank, then ゴシック.
const char kMenuFontFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

namespace {

constexpr int kFontWeightNormal = 400;
constexpr int kDefaultCharSet = 1;
constexpr int kDefaultPitchScriptFamily = 0x40;

plat::Font MakeMenuFont() {
  return plat::MakeFont(kMenuFontHeight, kFontWeightNormal, kDefaultCharSet, kDefaultPitchScriptFamily, kMenuFontFace);
}

// Loads a bitmap resource into a memory context compatible with the paint context. A bitmap
// that cannot be loaded is marked loaded all the same: its part of the picture stays undrawn.
void LoadMenuBitmap(MenuBitmap& bitmap, const char* name, plat::DrawContext paintContext) {
  if (bitmap.loaded) return;
  bitmap.bitmap = plat::LoadBitmapResource(AppInstance, name);
  bitmap.size = plat::GetBitmapSize(bitmap.bitmap);
  bitmap.context = plat::CreateMemoryContext(paintContext, bitmap.bitmap);
  bitmap.loaded = true;
}

void FreeMenuBitmap(MenuBitmap& bitmap) {
  if (bitmap.context != nullptr) plat::DeleteMemoryContext(bitmap.context);
  if (bitmap.bitmap != nullptr) plat::DeleteBitmap(bitmap.bitmap);
  bitmap = MenuBitmap{};
}

plat::Colour MenuTextColour(std::int8_t item) { return Menu.HoverItem == item ? kHoverColour : kTextColour; }

}  // namespace

MenuPointer Menu{};
MenuPicture Picture{};
// Made before the entry point runs; backends realise it when it is first drawn with.
plat::Font MenuFont = MakeMenuFont();

void DrawShadowText(plat::DrawContext context, int x, int y, std::string_view text, plat::Colour colour) {
  const int length = static_cast<int>(text.size());
  plat::SelectFont(context, MenuFont);
  plat::SetTransparentText(context);
  plat::SetTextColour(context, kShadowColour);
  plat::DrawTextAt(context, x, y + 1, text.data(), length);
  plat::DrawTextAt(context, x + 1, y, text.data(), length);
  plat::SetTextColour(context, colour);
  plat::DrawTextAt(context, x, y, text.data(), length);
}

void PaintMainWindow(plat::Window, plat::DrawContext context) {
  LoadMenuBitmap(Picture.background, "IDB_BACK", context);
  plat::CopyPixels(context, 0, 0, Picture.background.size.width, Picture.background.size.height,
                   Picture.background.context, 0, 0);

  const std::string_view name = SelectedPlayerName();
  if (!name.empty()) DrawShadowText(context, kPlayerNameAt.x, kPlayerNameAt.y, name, kTextColour);

  Menu.HoverItem = HitTestMenu();
  DrawShadowText(context, kTimeAttackAt.x, kTimeAttackAt.y, kTimeAttackText, MenuTextColour(kHoverTimeAttack));
  DrawShadowText(context, kResultAt.x, kResultAt.y, kResultText, MenuTextColour(kHoverResult));

  // An icon whose drag is in progress is missing from its square: the cursor shows it instead.
  LoadMenuBitmap(Picture.captureIcon, "IDB_CAPCUR", context);
  const plat::Size icon = Picture.captureIcon.size;
  if (Capture.draggingTop == 0) {
    plat::CopyPixels(context, kTopIconAt.x, kTopIconAt.y, icon.width, icon.height, Picture.captureIcon.context, 0, 0);
  }
  if (Capture.draggingBottom == 0) {
    plat::CopyPixels(context, kBottomIconAt.x, kBottomIconAt.y, icon.width, icon.height, Picture.captureIcon.context, 0,
                     0);
  }
}

std::int8_t HitTestMenu() {
  if (kTimeAttackArea.Contains(Menu.LastPointer)) return kHoverTimeAttack;
  if (kResultArea.Contains(Menu.LastPointer)) return kHoverResult;
  return kHoverNone;
}

void OnMouseMove(plat::Window window, int x, int y, unsigned) {
  Menu.LastPointer = plat::Point{x, y};
  const bool dragging = Capture.draggingTop != 0 || Capture.draggingBottom != 0;
  plat::SetCursor(dragging ? plat::Cursor::Capture : plat::Cursor::Arrow);
  const std::int8_t item = HitTestMenu();
  if (item == Menu.HoverItem) return;
  Menu.HoverItem = item;
  plat::InvalidateWindow(window);
}

void ReleaseMenuPicture() {
  FreeMenuBitmap(Picture.background);
  FreeMenuBitmap(Picture.captureIcon);
}

void ResetMenu() {
  Menu = MenuPointer{};
  Picture = MenuPicture{};
  if (MenuFont == nullptr) MenuFont = MakeMenuFont();
}
