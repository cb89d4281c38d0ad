// platform.h's modal user interface on Win32: message boxes, and dialogs built in memory as
// DLGTEMPLATE from the game's template table (the same table every backend builds from).
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_state.h"
#include "platform/win32/win32_text.h"
#include "resources/dialog_templates.h"

namespace plat {

using namespace win32;

namespace {

// Carried from RunDialog into the dialog's first message, then kept in DWLP_USER.
struct DialogCall {
  DialogProc procedure;
  std::intptr_t param;
};

INT_PTR CALLBACK DialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* call = reinterpret_cast<DialogCall*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(call));
    return call->procedure(ToWindow(dialog), kWmInitDialog, wParam, call->param);
  }
  auto* call = reinterpret_cast<DialogCall*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (call == nullptr) return FALSE;  // messages before WM_INITDIALOG (WM_SETFONT)
  if (message == WM_DRAWITEM) {
    // An owner-drawn static, a Picture: the game gets its context and its area.
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (draw == nullptr || draw->CtlType != ODT_STATIC) return FALSE;
    const DrawItem item{reinterpret_cast<DrawContext>(draw->hDC),
                        Rect{draw->rcItem.left, draw->rcItem.top, draw->rcItem.right, draw->rcItem.bottom}};
    return call->procedure(ToWindow(dialog), kWmDrawItem, draw->CtlID, reinterpret_cast<LPARAM>(&item));
  }
  return call->procedure(ToWindow(dialog), message, wParam, lParam);
}

// The words of a DLGTEMPLATE and its DLGITEMTEMPLATEs (the classic, non-extended layout).
struct TemplateWriter {
  std::vector<WORD> words;

  void Word(unsigned value) { words.push_back(static_cast<WORD>(value)); }
  void Dword(DWORD value) {
    Word(value & 0xFFFF);
    Word(value >> 16);
  }
  void Text(const char* cp932) {
    for (wchar_t c : Widen(cp932 != nullptr ? cp932 : "")) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignDword() {
    if (words.size() % 2 != 0) Word(0);
  }
};

// Predefined control classes of DLGITEMTEMPLATE.
constexpr WORD kClassButton = 0x0080;
constexpr WORD kClassEdit = 0x0081;
constexpr WORD kClassStatic = 0x0082;
constexpr WORD kClassComboBox = 0x0085;

void WriteControl(TemplateWriter& out, const ControlTemplate& control) {
  DWORD style = WS_CHILD | WS_VISIBLE;
  WORD windowClass = kClassStatic;
  switch (control.kind) {
    case ControlKind::Static:
      style |= (control.style & kStyleCentre) != 0  ? SS_CENTER
               : (control.style & kStyleRight) != 0 ? SS_RIGHT
                                                    : SS_LEFT;
      break;
    case ControlKind::GroupBox:
      windowClass = kClassButton;
      style |= BS_GROUPBOX;
      break;
    case ControlKind::Edit:
      windowClass = kClassEdit;
      style |= ES_LEFT | WS_TABSTOP;
      if ((control.style & kStyleBorder) != 0) style |= WS_BORDER;
      if ((control.style & kStyleAutoHScroll) != 0) style |= ES_AUTOHSCROLL;
      break;
    case ControlKind::ComboBox:
      windowClass = kClassComboBox;
      style |= CBS_DROPDOWNLIST | WS_TABSTOP;
      if ((control.style & kStyleVScroll) != 0) style |= WS_VSCROLL;
      break;
    case ControlKind::Picture: style |= SS_OWNERDRAW; break;
    case ControlKind::Button:
      windowClass = kClassButton;
      style |= WS_TABSTOP | ((control.style & kStyleDefaultButton) != 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
      break;
  }
  out.AlignDword();
  out.Dword(style);
  out.Dword(0);  // extended style
  out.Word(static_cast<WORD>(control.x));
  out.Word(static_cast<WORD>(control.y));
  out.Word(static_cast<WORD>(control.width));
  out.Word(static_cast<WORD>(control.height));
  out.Word(static_cast<WORD>(control.id));  // kNoControlId becomes 0xFFFF, IDC_STATIC
  out.Word(0xFFFF);
  out.Word(windowClass);
  out.Text(control.text);
  out.Word(0);  // no creation data
}

std::vector<WORD> BuildTemplate(const DialogTemplate& layout) {
  TemplateWriter out;
  DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  if (layout.systemMenu) style |= WS_SYSMENU;
  out.Dword(style);
  out.Dword(layout.toolWindow ? WS_EX_TOOLWINDOW : 0);
  out.Word(static_cast<WORD>(layout.controlCount));
  out.Word(0);
  out.Word(0);
  out.Word(static_cast<WORD>(layout.width));
  out.Word(static_cast<WORD>(layout.height));
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.Text(layout.caption);
  out.Word(static_cast<WORD>(layout.fontPoints));
  out.Text(layout.fontFace);
  for (int i = 0; i < layout.controlCount; ++i) WriteControl(out, layout.controls[i]);
  return out.words;
}

HWND ControlOf(Window dialog, int controlId) { return GetDlgItem(ToHwnd(dialog), controlId); }

}  // namespace

int ShowMessageBox(Window owner, const char* text, const char* caption, unsigned style) {
  const std::wstring body = Widen(text != nullptr ? text : "");
  const std::wstring head = Widen(caption != nullptr ? caption : "");
  const int result = MessageBoxW(ToHwnd(owner), body.c_str(), head.c_str(), style & ~kBoxClosesItself);
  if (result == IDYES || result == IDNO || result == IDOK) return result;
  return (style & kBoxYesNo) != 0 ? kIdNo : kIdOk;
}

std::intptr_t RunDialog(Instance instance, int templateId, Window owner, DialogProc procedure, std::intptr_t param) {
  const DialogTemplate* layout = FindDialogTemplate(templateId);
  if (layout == nullptr || procedure == nullptr) return -1;
  const std::vector<WORD> words = BuildTemplate(*layout);
  DialogCall call{procedure, param};
  return DialogBoxIndirectParamW(reinterpret_cast<HINSTANCE>(instance), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                 ToHwnd(owner), DialogThunk, reinterpret_cast<LPARAM>(&call));
}

void EndDialog(Window dialog, std::intptr_t result) { ::EndDialog(ToHwnd(dialog), result); }

void SetControlText(Window dialog, int controlId, const char* text) {
  const std::wstring wide = Widen(text != nullptr ? text : "");
  SetDlgItemTextW(ToHwnd(dialog), controlId, wide.c_str());
}

int GetControlText(Window dialog, int controlId, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = '\0';
  const HWND control = ControlOf(dialog, controlId);
  if (control == nullptr) return 0;
  const int length = GetWindowTextLengthW(control);
  if (length <= 0) return 0;
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
  // A plain byte cut, as GetDlgItemTextA gives it: the game decides what a cut name means.
  return CopyBytes(Narrow(text), buffer, capacity);
}

void ComboClear(Window dialog, int controlId) { SendMessageW(ControlOf(dialog, controlId), CB_RESETCONTENT, 0, 0); }

void ComboInsert(Window dialog, int controlId, int index, const char* text) {
  const std::wstring wide = Widen(text != nullptr ? text : "");
  SendMessageW(ControlOf(dialog, controlId), CB_INSERTSTRING, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(wide.c_str()));
}

void ComboSelect(Window dialog, int controlId, int index) {
  SendMessageW(ControlOf(dialog, controlId), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ComboSelection(Window dialog, int controlId) {
  const HWND combo = ControlOf(dialog, controlId);
  if (combo == nullptr) return -1;
  return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

}  // namespace plat
