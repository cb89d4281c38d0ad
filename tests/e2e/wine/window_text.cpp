// window_text.exe CAPTION [CONTROL_ID]: prints, as UTF-8, the text of control CONTROL_ID of the
// top-level window titled CAPTION, or without an id the texts of all its static controls, one a
// line. Lets the Wine journey read what message boxes and dialogs of another process show.
// Exit code 1 when there is no such window or control.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void PrintLine(const std::wstring& text) {
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), needed, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(window, buffer, 1024);
  return buffer;
}

BOOL CALLBACK PrintStatic(HWND child, LPARAM) {
  wchar_t className[32] = {};
  GetClassNameW(child, className, 32);
  const std::wstring text = TextOf(child);
  if (lstrcmpiW(className, L"Static") == 0 && !text.empty()) PrintLine(text);
  return TRUE;
}

}  // namespace

int main() {
  // The wide command line: a caption in Japanese survives whatever the ANSI code page is.
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 2) {
    std::fprintf(stderr, "usage: window_text.exe CAPTION [CONTROL_ID]\n");
    return 2;
  }
  const HWND window = FindWindowW(nullptr, argv[1]);
  if (window == nullptr) return 1;
  if (argc > 2) {
    const HWND control = GetDlgItem(window, _wtoi(argv[2]));
    if (control == nullptr) return 1;
    PrintLine(TextOf(control));
    return 0;
  }
  EnumChildWindows(window, PrintStatic, 0);
  return 0;
}
