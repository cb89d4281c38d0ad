// Other applications' windows through Xlib: the window under a point, reading and writing its
// title in code page 932, giving the title back exactly as it was found (also in a later run of
// the program, from a packed image), and naming a window across runs by its X id.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_state.h"
#include "support/shift_jis.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace x11 {
namespace {

XErrorHandler previousHandler = nullptr;

// A window may close at any moment, while we read or write its title: the errors of our own
// connection are expected and answered quietly. Others go to the handler that was there.
int OnXError(Display* display, XErrorEvent* error) {
  Desktop& d = X();
  if (display == d.xdisplay) {
    const auto found = d.others.find(error->resourceid);
    if (error->error_code == BadWindow && found != d.others.end()) d.windows[found->second].alive = false;
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

// A property whole, however long: read on while the server says more is behind.
SavedProperty ReadProperty(::Window window, Atom property) {
  Desktop& d = X();
  SavedProperty saved;
  constexpr long kChunkUnits = 1L << 24;  // 64 MiB of a property per request
  long offset = 0;                        // in 32-bit units, as the request counts
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(d.xdisplay, window, property, offset, kChunkUnits, False, AnyPropertyType,
                                         &type, &format, &count, &after, &data) == Success;
    // A property changed between two requests keeps what was read of it.
    const bool usable = read && type != None && (!saved.present || (type == saved.type && format == saved.format));
    if (usable) {
      saved.present = true;
      saved.type = type;
      saved.format = format;
      const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
      if (data != nullptr) saved.bytes.append(reinterpret_cast<const char*>(data), count * unit);
      offset += static_cast<long>(count * static_cast<unsigned long>(format / 8) / 4);
    }
    if (data != nullptr) XFree(data);
    if (!usable || after == 0 || count == 0) return saved;
  }
}

// Items of a property that fit one request to the server, BIG-REQUESTS included.
std::size_t ItemsPerRequest(int format) {
  Desktop& d = X();
  long units = XExtendedMaxRequestSize(d.xdisplay);
  if (units == 0) units = XMaxRequestSize(d.xdisplay);
  const long bytes = std::max(units - 64, 64L) * 4;  // room for the request's own fields
  return static_cast<std::size_t>(bytes / std::max(format / 8, 1));
}

// Puts a property back as it was found, in as many requests as its length needs.
void WriteProperty(::Window window, Atom property, const SavedProperty& saved) {
  Desktop& d = X();
  if (!saved.present) {
    XDeleteProperty(d.xdisplay, window, property);
    return;
  }
  const std::size_t unit = saved.format == 32 ? sizeof(long) : static_cast<std::size_t>(std::max(saved.format / 8, 1));
  const std::size_t items = saved.bytes.size() / unit;
  const std::size_t perRequest = ItemsPerRequest(saved.format);
  std::size_t done = 0;
  do {
    const std::size_t now = std::min(perRequest, items - done);
    XChangeProperty(d.xdisplay, window, property, saved.type, saved.format,
                    done == 0 ? PropModeReplace : PropModeAppend,
                    reinterpret_cast<const unsigned char*>(saved.bytes.data()) + done * unit, static_cast<int>(now));
    done += now;
  } while (done < items);
}

bool HasWmState(::Window window) {
  Desktop& d = X();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(d.xdisplay, window, d.atomWmState, 0, 0, False, AnyPropertyType, &type, &format,
                                        &count, &after, &data) == Success &&
                     type != None;
  if (data != nullptr) XFree(data);
  return found;
}

// The client window below `window` (a window manager's frame): the first that carries WM_STATE,
// breadth first.
::Window ClientBelow(::Window window, int depth) {
  if (depth > 6) return 0;
  Desktop& d = X();
  ::Window rootReturn = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d.xdisplay, window, &rootReturn, &parent, &children, &count) == 0) return 0;
  ::Window found = 0;
  for (unsigned i = count; i-- > 0 && found == 0;) {
    if (HasWmState(children[i])) found = children[i];
  }
  for (unsigned i = count; i-- > 0 && found == 0;) found = ClientBelow(children[i], depth + 1);
  if (children != nullptr) XFree(children);
  return found;
}

// Our own windows are never another application's.
bool IsOurs(::Window client) {
  for (const WindowRecord& record : X().windows) {
    if (record.kind == Kind::Other || record.toplevel == nullptr) continue;
    GdkWindow* gdkWindow = gtk_widget_get_window(record.toplevel);
    if (gdkWindow != nullptr && GDK_WINDOW_XID(gdkWindow) == client) return true;
  }
  return false;
}

plat::Window HandleForXid(::Window client) {
  Desktop& d = X();
  const auto found = d.others.find(client);
  if (found != d.others.end()) {
    WindowRecord& record = d.windows[found->second];
    if (record.alive) return HandleOf(found->second);
    d.others.erase(found);  // a closed window whose id the server has given out again
  }
  WindowRecord record;
  record.kind = Kind::Other;
  record.xid = client;
  const plat::Window handle = NewRecord(std::move(record));
  d.others[client] = d.windows.size() - 1;
  return handle;
}

bool IsPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The title as UTF-8 from its two properties: _NET_WM_NAME, else WM_NAME in whatever encoding
// it carries. False when neither holds a text.
bool TitleUtf8(const SavedProperty& netName, const SavedProperty& wmName, std::string& title) {
  if (netName.present && netName.format == 8 && !netName.bytes.empty()) {
    title = netName.bytes;
    return true;
  }
  if (!wmName.present || wmName.format != 8) return false;
  std::string bytes = wmName.bytes;
  XTextProperty text{};
  text.value = reinterpret_cast<unsigned char*>(bytes.data());
  text.encoding = wmName.type;
  text.format = 8;
  text.nitems = bytes.size();
  char** list = nullptr;
  int count = 0;
  if (Xutf8TextPropertyToTextList(X().xdisplay, &text, &list, &count) >= Success && list != nullptr) {
    title.clear();
    for (int i = 0; i < count; ++i) title += list[i];
    XFreeStringList(list);
  } else {
    title = wmName.bytes;
  }
  return true;
}

PortableProperty Portable(const SavedProperty& saved) {
  PortableProperty portable;
  portable.present = saved.present;
  if (!saved.present) return portable;
  char* name = XGetAtomName(X().xdisplay, saved.type);
  if (name != nullptr) {
    portable.typeName = name;
    XFree(name);
  }
  portable.format = saved.format;
  if (saved.format == 32) {
    for (std::size_t at = 0; at + sizeof(long) <= saved.bytes.size(); at += sizeof(long)) {
      unsigned long item = 0;
      std::memcpy(&item, saved.bytes.data() + at, sizeof item);
      for (int i = 0; i < 4; ++i) portable.items += static_cast<char>((item >> (8 * i)) & 0xFF);
    }
  } else if (saved.format == 16) {
    for (std::size_t at = 0; at + sizeof(short) <= saved.bytes.size(); at += sizeof(short)) {
      unsigned short item = 0;
      std::memcpy(&item, saved.bytes.data() + at, sizeof item);
      portable.items += static_cast<char>(item & 0xFF);
      portable.items += static_cast<char>(item >> 8);
    }
  } else {
    portable.items = saved.bytes;
  }
  return portable;
}

SavedProperty Saved(const PortableProperty& portable) {
  SavedProperty saved;
  saved.present = portable.present;
  if (!portable.present) return saved;
  saved.type = XInternAtom(X().xdisplay, portable.typeName.c_str(), False);
  saved.format = portable.format;
  const auto byte = [&](std::size_t at) {
    return static_cast<unsigned long>(static_cast<unsigned char>(portable.items[at]));
  };
  if (portable.format == 32) {
    for (std::size_t at = 0; at + 4 <= portable.items.size(); at += 4) {
      const unsigned long item = byte(at) | (byte(at + 1) << 8) | (byte(at + 2) << 16) | (byte(at + 3) << 24);
      saved.bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    }
  } else if (portable.format == 16) {
    for (std::size_t at = 0; at + 2 <= portable.items.size(); at += 2) {
      const auto item = static_cast<unsigned short>(byte(at) | (byte(at + 1) << 8));
      saved.bytes.append(reinterpret_cast<const char*>(&item), sizeof item);
    }
  } else {
    saved.bytes = portable.items;
  }
  return saved;
}

}  // namespace

// The image: "X11T", version 1, then _NET_WM_NAME and WM_NAME, each a presence byte and, when
// present, its format (8, 16 or 32), the length and name of its type, the length of its items
// (4 bytes) and the items. Lengths are little-endian.
constexpr std::string_view kImageMagic = "X11T\x01";

std::string PackTitleImage(const PortableProperty& netName, const PortableProperty& wmName) {
  std::string image(kImageMagic);
  const auto put = [&](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) image += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (const PortableProperty* property : {&netName, &wmName}) {
    put(property->present ? 1 : 0, 1);
    if (!property->present) continue;
    put(static_cast<std::uint64_t>(property->format), 1);
    put(property->typeName.size(), 2);
    image += property->typeName;
    put(property->items.size(), 4);
    image += property->items;
  }
  return image;
}

bool UnpackTitleImage(std::string_view image, PortableProperty& netName, PortableProperty& wmName) {
  if (!image.starts_with(kImageMagic)) return false;
  std::size_t at = kImageMagic.size();
  const auto take = [&](std::uint64_t& value, std::size_t bytes) {
    if (image.size() - at < bytes) return false;
    value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
      value |= std::uint64_t{static_cast<unsigned char>(image[at + i])} << (8 * i);
    at += bytes;
    return true;
  };
  const auto text = [&](std::string& out, std::uint64_t size) {
    if (image.size() - at < size) return false;
    out.assign(image.substr(at, size));
    at += size;
    return true;
  };
  for (PortableProperty* property : {&netName, &wmName}) {
    *property = PortableProperty{};
    std::uint64_t present = 0, format = 0, nameSize = 0, itemsSize = 0;
    if (!take(present, 1) || present > 1) return false;
    if (present == 0) continue;
    property->present = true;
    if (!take(format, 1) || (format != 8 && format != 16 && format != 32)) return false;
    property->format = static_cast<int>(format);
    if (!take(nameSize, 2) || nameSize == 0 || !text(property->typeName, nameSize)) return false;
    if (property->typeName.find('\0') != std::string::npos) return false;
    if (!take(itemsSize, 4) || itemsSize % (format / 8) != 0 || !text(property->items, itemsSize)) return false;
  }
  return at == image.size();
}

bool OpenOthers() {
  Desktop& d = X();
  // A connection of our own, so that GDK never sees the events and errors of others' windows.
  d.xdisplay = XOpenDisplay(gdk_display_get_name(gdk_display_get_default()));
  if (d.xdisplay == nullptr) return false;
  previousHandler = XSetErrorHandler(OnXError);
  d.root = DefaultRootWindow(d.xdisplay);
  d.atomWmState = XInternAtom(d.xdisplay, "WM_STATE", False);
  d.atomNetWmName = XInternAtom(d.xdisplay, "_NET_WM_NAME", False);
  d.atomUtf8 = XInternAtom(d.xdisplay, "UTF8_STRING", False);
  d.atomFrameExtents = XInternAtom(d.xdisplay, "_NET_FRAME_EXTENTS", False);
  const char* every = std::getenv("BRIMET_WRITE_EVERY_TITLE");
  d.writeEveryTitle = every != nullptr && every[0] == '1';
  return true;
}

void CloseOthers() {
  Desktop& d = X();
  if (d.xdisplay == nullptr) return;
  // Every request taken and every answer read before the connection goes: a connection closed
  // with unread answers can lose the requests the server had not read yet.
  XSync(d.xdisplay, False);
  XCloseDisplay(d.xdisplay);
  d.xdisplay = nullptr;
}

}  // namespace x11

namespace plat {

using namespace x11;

Window WindowFromPoint(Point screen) {
  Desktop& d = X();
  if (d.xdisplay == nullptr) return nullptr;
  // Step down from the root through the windows under the point; the first carrying WM_STATE
  // is the application's. On a frame drawn by the window manager (its title bar) no window on
  // the way carries it: the client is then found among the frame's children.
  ::Window parent = d.root;
  ::Window topLevel = 0;
  ::Window client = 0;
  // The point comes in our windows' pixels; the windows of the screen count device pixels.
  const int scale = DesktopScale();
  int x = screen.x * scale, y = screen.y * scale;
  for (int depth = 0; depth < 16; ++depth) {
    ::Window child = 0;
    int childX = 0, childY = 0;
    if (!XTranslateCoordinates(d.xdisplay, parent, parent, x, y, &childX, &childY, &child) || child == 0) break;
    int nx = 0, ny = 0;
    ::Window ignored = 0;
    XTranslateCoordinates(d.xdisplay, parent, child, x, y, &nx, &ny, &ignored);
    if (topLevel == 0) topLevel = child;
    if (HasWmState(child)) {
      client = child;
      break;
    }
    parent = child;
    x = nx;
    y = ny;
  }
  if (client == 0 && topLevel != 0) client = ClientBelow(topLevel, 0);
  if (client == 0 || IsOurs(client)) return nullptr;
  return HandleForXid(client);
}

int ReadWindowTitle(Window window, char* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = '\0';
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Other) return 0;
  Desktop& d = X();
  SavedProperty netName = ReadProperty(record->xid, d.atomNetWmName);
  SavedProperty wmName = ReadProperty(record->xid, XA_WM_NAME);
  if (!record->alive) return 0;
  std::string utf8;
  const bool titled = TitleUtf8(netName, wmName, utf8);
  const std::string cp932 = titled ? Utf8ToCp932(utf8) : std::string();
  const std::size_t length = ShiftJisCutLength(cp932, static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, cp932.data(), length);
  buffer[length] = '\0';
  // The window's own title as it is now: writing these bytes back gives back both properties
  // exactly, whatever their length and type.
  record->netName = std::move(netName);
  record->wmName = std::move(wmName);
  record->originalCp932.assign(buffer, length);
  record->originalRead = true;
  return static_cast<int>(length);
}

bool WriteWindowTitle(Window window, const char* title) {
  Desktop& d = X();
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Other || title == nullptr) return false;
  // Compared in place: a run asks for both titles on every tick, and most ask for no change.
  const std::string_view text = title;
  if (!d.writeEveryTitle && record->shownKnown && record->shown == text) {
    ++d.titleSkips;
    return true;  // nothing would change: the window manager need not redraw
  }
  if (record->originalRead && text == record->originalCp932) {
    WriteProperty(record->xid, d.atomNetWmName, record->netName);
    WriteProperty(record->xid, XA_WM_NAME, record->wmName);
    // The title given back must arrive even when the program ends right after: wait until the
    // server has taken it (and answered any error of a window closed meanwhile).
    XSync(d.xdisplay, False);
  } else if (IsPrintableAscii(text)) {
    // The same bytes in code page 932, UTF-8 and Latin-1: both properties take them as they are,
    // WM_NAME as STRING (what Xutf8TextListToTextProperty makes of such a text), without a
    // conversion. A run's BottomWindow titles are such texts.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int length = static_cast<int>(text.size());
    XChangeProperty(d.xdisplay, record->xid, d.atomNetWmName, d.atomUtf8, 8, PropModeReplace, bytes, length);
    XChangeProperty(d.xdisplay, record->xid, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, length);
  } else {
    const std::string utf8 = Cp932ToUtf8(text);
    XChangeProperty(d.xdisplay, record->xid, d.atomNetWmName, d.atomUtf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty property{};
    if (Xutf8TextListToTextProperty(d.xdisplay, list, 1, XStdICCTextStyle, &property) >= Success) {
      XSetWMName(d.xdisplay, record->xid, &property);
      XFree(property.value);
    }
  }
  XFlush(d.xdisplay);
  ++d.titleWrites;
  record->shown = text;
  record->shownKnown = true;
  return record->alive;
}

std::uint64_t WindowIdentity(Window window) {
  const WindowRecord* record = Find(window);
  return record != nullptr && record->kind == Kind::Other ? static_cast<std::uint64_t>(record->xid) : 0;
}

Window WindowFromIdentity(std::uint64_t identity) {
  Desktop& d = X();
  if (d.xdisplay == nullptr || identity == 0 || identity > 0x1FFFFFFF) return nullptr;  // XIDs have 29 bits
  const auto xid = static_cast<::Window>(identity);
  XWindowAttributes attributes{};
  // A window that no longer exists answers BadWindow, which our error handler takes quietly.
  if (XGetWindowAttributes(d.xdisplay, xid, &attributes) == 0 || IsOurs(xid)) return nullptr;
  return HandleForXid(xid);
}

std::string TitleRestoreImage(Window window, const char* title) {
  const WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Other || title == nullptr || !record->originalRead ||
      record->originalCp932 != title) {
    return {};
  }
  return PackTitleImage(Portable(record->netName), Portable(record->wmName));
}

bool WriteTitleImage(Window window, std::string_view image) {
  Desktop& d = X();
  WindowRecord* record = FindLive(window);
  PortableProperty netName, wmName;
  if (record == nullptr || record->kind != Kind::Other || !UnpackTitleImage(image, netName, wmName)) return false;
  WriteProperty(record->xid, d.atomNetWmName, Saved(netName));
  WriteProperty(record->xid, XA_WM_NAME, Saved(wmName));
  XSync(d.xdisplay, False);
  // The window shows its own title again, as if never touched.
  record->originalRead = false;
  record->shownKnown = false;
  return record->alive;
}

}  // namespace plat
