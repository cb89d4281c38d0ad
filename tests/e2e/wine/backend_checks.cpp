// Checks of the win32 backend and hook.dll on a real Win32 (Wine): texts across the UTF-16 edge,
// titles of other windows, dialogs built from the template table, files, and the hook's keys.
// A console program: prints each failed check and exits with 1 when any failed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resources/dialog_templates.h"

namespace {

int Failures = 0;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    ++Failures;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char pair[4];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02X ", c);
    out += pair;
  }
  return out;
}

void CheckBytes(const std::string& got, const std::string& want, const std::string& what) {
  Check(got == want, what + ": got " + Hex(got) + "expected " + Hex(want));
}

// A plain top-level window standing for another application's window.
HWND MakeWindow(const wchar_t* title) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"brimet-check";
    RegisterClassW(&windowClass);
    registered = true;
  }
  return CreateWindowExW(0, L"brimet-check", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

std::string ReadTitle(HWND window, int capacity) {
  std::vector<char> buffer(static_cast<std::size_t>(capacity) + 8, 'x');
  const int length = plat::ReadWindowTitle(reinterpret_cast<plat::Window>(window), buffer.data(), capacity);
  const std::string text(buffer.data());
  Check(length == static_cast<int>(text.size()), "ReadWindowTitle's count matches its text");
  return text;
}

void CheckTitles() {
  struct Case {
    const wchar_t* title;
    int capacity;
    const char* expected;  // code page 932
    const char* what;
  };
  const Case cases[] = {
      {L"\u65E5\u672C", 64, "\x93\xFA\x96\x7B", "a Japanese title in code page 932"},
      {L"\u2460 \uFF5E", 64, "\x87\x40 \x81\x60", "NEC and IBM extensions of code page 932 (not plain Shift-JIS)"},
      {L"a\u00E9b", 64, "a?b", "a character without a code page 932 form, not a look-alike"},
      {L"a\U0001F600b", 64, "a?b", "a character outside the basic plane"},
      {L"\u65E5\u672C\u8A9E", 4, "\x93\xFA", "a cut never splits a two-byte character"},
      {L"abcdef", 4, "abc", "a cut at capacity - 1 bytes"},
      {L"", 64, "", "an empty title"},
  };
  for (const Case& c : cases) {
    const HWND window = MakeWindow(c.title);
    CheckBytes(ReadTitle(window, c.capacity), c.expected, std::string("read: ") + c.what);
    DestroyWindow(window);
  }

  const HWND window = MakeWindow(L"before");
  const plat::Window handle = reinterpret_cast<plat::Window>(window);
  Check(plat::WriteWindowTitle(handle, " Hit:    7   NIHON \x93\xFA\x96\x7B"), "a title is written");
  wchar_t wide[64] = {};
  GetWindowTextW(window, wide, 64);
  Check(std::wstring(wide) == L" Hit:    7   NIHON \u65E5\u672C", "the written title arrives as UTF-16");
  Check(plat::WriteWindowTitle(handle, " Hit:    7   NIHON \x93\xFA\x96\x7B"), "an unchanged title is no failure");
  DestroyWindow(window);
  Check(!plat::WriteWindowTitle(handle, "gone"), "writing to a closed window fails");
  CheckBytes(ReadTitle(window, 64), "", "reading a closed window gives nothing");
}

// ---------------------------------------------------------------------------------------------

struct DialogCheck {
  int templateId;
  bool reachedInit;
};

std::intptr_t CheckDialogProc(plat::Window dialog, unsigned message, std::uintptr_t, std::intptr_t lParam) {
  if (message != plat::kWmInitDialog) return 0;
  auto* check = reinterpret_cast<DialogCheck*>(lParam);
  check->reachedInit = true;
  const DialogTemplate* layout = FindDialogTemplate(check->templateId);
  const std::string name = "dialog " + std::to_string(check->templateId);
  int combo = 0;
  for (int i = 0; i < layout->controlCount; ++i) {
    const ControlTemplate& control = layout->controls[i];
    if (control.id == kNoControlId || control.kind == ControlKind::Button || control.kind == ControlKind::Picture)
      continue;
    if (control.kind == ControlKind::ComboBox) {
      combo = control.id;
      continue;
    }
    char buffer[128];
    plat::GetControlText(dialog, control.id, buffer, sizeof buffer);
    CheckBytes(buffer, control.text, name + " control " + std::to_string(control.id) + " holds its template text");
    const char* written = "\x93\xFA\x96\x7B 12/05/26";
    plat::SetControlText(dialog, control.id, written);
    plat::GetControlText(dialog, control.id, buffer, sizeof buffer);
    CheckBytes(buffer, written, name + " control " + std::to_string(control.id) + " keeps a written text");
    plat::GetControlText(dialog, control.id, buffer, 2);
    CheckBytes(buffer, "\x93", name + " a control's text is cut at the byte, as GetDlgItemTextA does");
  }
  if (combo != 0) {
    plat::ComboClear(dialog, combo);
    for (int slot = 0; slot < 10; ++slot) plat::ComboInsert(dialog, combo, slot, slot == 2 ? "\x91\xBE\x98\x59" : "");
    Check(plat::ComboSelection(dialog, combo) == -1, name + " a refilled list has no selection");
    plat::ComboSelect(dialog, combo, 2);
    Check(plat::ComboSelection(dialog, combo) == 2, name + " the selected entry is reported");
    char buffer[64];
    plat::GetControlText(dialog, combo, buffer, sizeof buffer);
    CheckBytes(buffer, "\x91\xBE\x98\x59", name + " the selected entry's text");
    plat::ComboSelect(dialog, combo, -1);
    Check(plat::ComboSelection(dialog, combo) == -1, name + " -1 removes the selection");
  }
  plat::EndDialog(dialog, 40 + check->templateId % 10);
  return 1;
}

void CheckDialogs() {
  for (int id : {kDialogPlayerSelect, kDialogAddPlayer, kDialogFinish, kDialogResult, kDialogHistory}) {
    DialogCheck check{id, false};
    const std::intptr_t result = plat::RunDialog(reinterpret_cast<plat::Instance>(GetModuleHandleW(nullptr)), id,
                                                 nullptr, CheckDialogProc, reinterpret_cast<std::intptr_t>(&check));
    Check(check.reachedInit, "dialog " + std::to_string(id) + " is built from its template");
    Check(result == 40 + id % 10, "dialog " + std::to_string(id) + " returns the value given to EndDialog");
  }
  Check(plat::RunDialog(nullptr, 1, nullptr, CheckDialogProc, 0) == -1, "an unknown template opens nothing");
}

// ---------------------------------------------------------------------------------------------

void WriteFile(const char* path, const char* text) {
  std::FILE* file = std::fopen(path, "wb");
  std::fputs(text, file);
  std::fclose(file);
}

std::string ReadFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return "(missing)";
  char buffer[64] = {};
  std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  return buffer;
}

void CheckFiles() {
  Check(plat::kPathSeparator == '\\', "the path separator is a backslash");
  CreateDirectoryA("checkdir", nullptr);
  CreateDirectoryA("checkdir\\sub", nullptr);
  WriteFile("checkdir\\a.txt", "a");
  WriteFile("checkdir\\b.txt", "b");
  std::vector<std::string> names;
  std::string kinds;  // "name:kind " in listing order
  Check(plat::ListFolder("checkdir",
                         [&](std::string_view name, plat::EntryKind kind) {
                           names.emplace_back(name);
                           if (name != "." && name != "..") {
                             kinds += std::string(name) + (kind == plat::EntryKind::File     ? ":file "
                                                           : kind == plat::EntryKind::Folder ? ":folder "
                                                                                             : ":other ");
                           }
                           return true;
                         }),
        "a folder is listed");
  std::string all;
  for (const std::string& name : names) all += name + " ";
  Check(names.size() == 5, "the listing holds . .. a.txt b.txt sub: " + all);
  for (const char* entry : {"a.txt:file ", "b.txt:file ", "sub:folder "}) {
    Check(kinds.find(entry) != std::string::npos, std::string("the listing says ") + entry + "(" + kinds + ")");
  }
  int visited = 0;
  plat::ListFolder("checkdir", [&](std::string_view, plat::EntryKind) { return ++visited < 2; });
  Check(visited == 2, "the listing stops when the visitor says so");
  Check(!plat::ListFolder("no-such-folder", [](std::string_view, plat::EntryKind) { return true; }),
        "a missing folder is no listing");

  std::FILE* file = nullptr;
  Check(plat::OpenFileToRead("checkdir\\a.txt", &file) == plat::FileResult::Done && file != nullptr,
        "a file opens for reading");
  if (file != nullptr) {
    char text[8] = {};
    Check(std::fread(text, 1, sizeof text - 1, file) == 1 && text[0] == 'a', "it reads its bytes");
    std::fclose(file);
  }
  Check(plat::OpenFileToRead("checkdir\\sub", &file) == plat::FileResult::NotAFile && file == nullptr,
        "a folder does not open");
  Check(plat::OpenFileToRead("NUL", &file) == plat::FileResult::NotAFile && file == nullptr, "a device does not open");
  Check(plat::OpenFileToRead("checkdir\\missing.txt", &file) == plat::FileResult::Missing, "a missing file");
  Check(plat::KindOfPath("checkdir\\missing.txt") == plat::EntryKind::Missing, "a missing path");

  Check(plat::MakeFolder("checkdir\\made") == plat::FileResult::Done, "a folder is made");
  Check(plat::MakeFolder("checkdir\\made") == plat::FileResult::Done, "a folder that is there is fine");
  Check(plat::MakeFolder("checkdir\\a.txt") == plat::FileResult::NotAFile, "a file is no folder");
  RemoveDirectoryA("checkdir\\made");

  Check(plat::StoreFile("checkdir\\b.txt", "new", 3) == plat::FileResult::Done, "a file is replaced");
  CheckBytes(ReadFile("checkdir\\b.txt"), "new", "the replaced file holds the new bytes");
  Check(plat::KindOfPath("checkdir\\b.txt.tmp") == plat::EntryKind::Missing, "no temporary file is left");
  Check(plat::StoreFile("checkdir\\sub", "new", 3) == plat::FileResult::NotAFile, "a folder is never replaced");
  Check(plat::StoreFile("no-such-folder\\b.txt", "new", 3) == plat::FileResult::Missing, "no folder is made");
  DeleteFileA("checkdir\\a.txt");
  DeleteFileA("checkdir\\b.txt");
  RemoveDirectoryA("checkdir\\sub");
  RemoveDirectoryA("checkdir");
}

// ---------------------------------------------------------------------------------------------

std::vector<std::pair<WPARAM, LPARAM>> Keys;

LRESULT CALLBACK KeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) Keys.emplace_back(wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

void Press(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void Pump() {
  const DWORD until = GetTickCount() + 300;
  MSG message;
  while (GetTickCount() < until) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(5);
  }
}

void CheckHook() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = KeyWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"brimet-keys";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(0, L"brimet-keys", L"keys", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  plat::SetHandle(reinterpret_cast<plat::Window>(window));
  plat::SetHook();
  Press('A', false);
  Press('A', false);  // held: an automatic repeat
  Press('A', true);
  Press(VK_LSHIFT, false);
  Press('B', false);
  Press('B', true);
  Press(VK_LSHIFT, true);
  Press(VK_LCONTROL, false);
  Press('C', false);  // a chord: for the focused application, not the game
  Press('C', true);
  Press(VK_LCONTROL, true);
  Pump();
  plat::ResetHook();
  Press('D', false);
  Press('D', true);
  Pump();

  const std::vector<std::pair<WPARAM, LPARAM>> expected = {
      {'A', 0}, {'A', plat::kKeyRepeatBit}, {VK_SHIFT, 0}, {'B', 0}};
  std::string got;
  for (const auto& [key, flags] : Keys) {
    got += std::to_string(key) + ((flags & plat::kKeyRepeatBit) != 0 ? "r " : " ");
  }
  bool same = Keys.size() == expected.size();
  for (std::size_t i = 0; same && i < Keys.size(); ++i) {
    same = Keys[i].first == expected[i].first && (Keys[i].second & plat::kKeyRepeatBit) == expected[i].second &&
           (Keys[i].second & 0xFFFF) == 1;
  }
  Check(same,
        "the hook posts presses in order, repeats with bit 30, no releases, no chords, nothing after "
        "ResetHook: got " +
            got + "expected 65 65r 16 66");
  DestroyWindow(window);
}

}  // namespace

int main() {
  CheckTitles();
  CheckDialogs();
  CheckFiles();
  CheckHook();
  std::printf("%s\n", Failures == 0 ? "backend checks passed" : "backend checks FAILED");
  return Failures == 0 ? 0 : 1;
}
