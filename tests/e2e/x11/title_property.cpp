// brimet-x11-title: sets and compares window title properties of any length, for the end-to-end
// suite (xprop takes a value only as one command-line argument and shows long ones cut).
//   brimet-x11-title set WINDOW PROPERTY TYPE FILE   the property becomes FILE's bytes (format 8)
//   brimet-x11-title digest WINDOW PROPERTY...       one line per property: its type, format,
//                                                    length in bytes and a 64-bit FNV-1a hash, or
//                                                    "absent"
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Usage() {
  std::fputs("usage: brimet-x11-title set WINDOW PROPERTY TYPE FILE | digest WINDOW PROPERTY...\n", stderr);
  return 2;
}

int Set(Display* display, Window window, const char* property, const char* type, const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Usage();
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Atom name = XInternAtom(display, property, False);
  const Atom kind = XInternAtom(display, type, False);
  // In pieces well below any request limit, the first replacing what was there.
  constexpr std::size_t kPiece = 128 * 1024;
  std::size_t done = 0;
  do {
    const std::size_t now = std::min(kPiece, bytes.size() - done);
    XChangeProperty(display, window, name, kind, 8, done == 0 ? PropModeReplace : PropModeAppend,
                    reinterpret_cast<const unsigned char*>(bytes.data() + done), static_cast<int>(now));
    done += now;
  } while (done < bytes.size());
  XSync(display, False);
  return 0;
}

void Digest(Display* display, Window window, const char* property) {
  const Atom name = XInternAtom(display, property, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 1L << 28, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success ||
      type == None) {
    std::printf("%s absent\n", property);
    if (data != nullptr) XFree(data);
    return;
  }
  const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < count * unit; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  char* typeName = XGetAtomName(display, type);
  std::printf("%s %s %d %zu %016llx\n", property, typeName != nullptr ? typeName : "?", format, count * unit,
              static_cast<unsigned long long>(hash));
  if (typeName != nullptr) XFree(typeName);
  XFree(data);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("brimet-x11-title: no X display\n", stderr);
    return 2;
  }
  const Window window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
  const std::string command = argv[1];
  int status = 0;
  if (command == "set" && argc == 6) {
    status = Set(display, window, argv[3], argv[4], argv[5]);
  } else if (command == "digest") {
    for (int i = 3; i < argc; ++i) Digest(display, window, argv[i]);
  } else {
    status = Usage();
  }
  XCloseDisplay(display);
  return status;
}
