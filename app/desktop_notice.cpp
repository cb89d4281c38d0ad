// The notice of a desktop that limits the game, shown at start until the player asks not to see
// it again.
#include "app/desktop_notice.h"

#include <string>

#include "platform/platform.h"

DesktopNotice StartNotice = DesktopNotice::kNone;

void ResetStartNotice() { StartNotice = DesktopNotice::kNone; }

// お知らせ
const char kNoticeCaption[] = "\x82\xA8\x92m\x82\xE7\x82\xB9";
// このデスクトップは Wayland です。brimet は Xwayland を通して動いています。\n\n
// ・TopWindow・BottomWindow にできるのは、X11 のプログラム（xterm など\n
// 　Xwayland で動くもの）のウィンドウだけです。\n
// ・Wayland のウィンドウにフォーカスがあるときに打ったキーは、ゲームに\n
// 　届きません。ゲーム中は X11 のウィンドウにフォーカスを置いてください。\n\n
// 次回からこのお知らせを表示しないようにしますか？
// clang-format off
const char kTextXwaylandNotice[] =
    "\x82\xB1\x82\xCC\x83" "f\x83X\x83N\x83g\x83" "b\x83v\x82\xCD Wayland \x82\xC5\x82\xB7\x81"
    "Bbrimet \x82\xCD Xwayland \x82\xF0\x92\xCA\x82\xB5\x82\xC4\x93\xAE\x82\xA2\x82\xC4\x82\xA2"
    "\x82\xDC\x82\xB7\x81" "B\n\n\x81" "ETopWindow\x81" "EBottomWindow \x82\xC9\x82\xC5\x82\xAB"
    "\x82\xE9\x82\xCC\x82\xCD\x81" "AX11 \x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x81ixterm "
    "\x82\xC8\x82\xC7\n\x81@Xwayland \x82\xC5\x93\xAE\x82\xAD\x82\xE0\x82\xCC\x81j\x82\xCC\x83"
    "E\x83" "B\x83\x93\x83h\x83" "E\x82\xBE\x82\xAF\x82\xC5\x82\xB7\x81" "B\n\x81" "EWayland \x82"
    "\xCC\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x82\xC9\x83t\x83H\x81[\x83J\x83X\x82\xAA\x82\xA0"
    "\x82\xE9\x82\xC6\x82\xAB\x82\xC9\x91\xC5\x82\xC1\x82\xBD\x83L\x81[\x82\xCD\x81" "A\x83Q\x81["
    "\x83\x80\x82\xC9\n\x81@\x93\xCD\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B\x83Q\x81[\x83\x80"
    "\x92\x86\x82\xCD X11 \x82\xCC\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x82\xC9\x83t\x83H\x81["
    "\x83J\x83X\x82\xF0\x92u\x82\xA2\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81" "B\n\n\x8E\x9F"
    "\x89\xF1\x82\xA9\x82\xE7\x82\xB1\x82\xCC\x82\xA8\x92m\x82\xE7\x82\xB9\x82\xF0\x95\x5C\x8E"
    "\xA6\x82\xB5\x82\xC8\x82\xA2\x82\xE6\x82\xA4\x82\xC9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H";
// clang-format on

namespace {

// What the file says to whoever finds it.
constexpr char kNoticeOffText[] = "brimet shows no Xwayland notice at start while this file exists.\n";

}  // namespace

std::string NoticeOffPath() { return std::string("dat") + plat::kPathSeparator + "no-xwayland-notice"; }

void ShowStartNotice(plat::Window window) {
  if (StartNotice != DesktopNotice::kXwayland) return;
  const std::string off = NoticeOffPath();
  if (plat::KindOfPath(off.c_str()) != plat::EntryKind::Missing) return;
  if (plat::ShowMessageBox(window, kTextXwaylandNotice, kNoticeCaption, plat::kBoxYesNo) != plat::kIdYes) return;
  // Not remembered when it cannot be written: the notice then comes again at the next start.
  plat::StoreFile(off.c_str(), kNoticeOffText, sizeof kNoticeOffText - 1);
}
