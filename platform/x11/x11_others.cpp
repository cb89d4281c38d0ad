// Other applications' windows through Xlib: the window under a point, reading and writing its
// title in code page 932, and giving the title back exactly as it was found.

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

SavedProperty ReadProperty(::Window window, Atom property) {
  Desktop& d = X();
  SavedProperty saved;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d.xdisplay, window, property, 0, 65536, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      type != None) {
    saved.present = true;
    saved.type = type;
    saved.format = format;
    const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
    if (data != nullptr) saved.bytes.assign(reinterpret_cast<const char*>(data), count * unit);
  }
  if (data != nullptr) XFree(data);
  return saved;
}

void WriteProperty(::Window window, Atom property, const SavedProperty& saved) {
  Desktop& d = X();
  if (!saved.present) {
    XDeleteProperty(d.xdisplay, window, property);
    return;
  }
  const std::size_t unit = saved.format == 32 ? sizeof(long) : static_cast<std::size_t>(std::max(saved.format / 8, 1));
  XChangeProperty(d.xdisplay, window, property, saved.type, saved.format, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(saved.bytes.data()), static_cast<int>(saved.bytes.size() / unit));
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

// Takes the window's title properties as they are, the first time we touch it.
void SaveOriginal(WindowRecord& record) {
  if (record.saved) return;
  Desktop& d = X();
  record.netName = ReadProperty(record.xid, d.atomNetWmName);
  record.wmName = ReadProperty(record.xid, XA_WM_NAME);
  record.saved = true;
}

// The title as UTF-8: _NET_WM_NAME, else WM_NAME in whatever encoding it carries.
bool TitleUtf8(const WindowRecord& record, std::string& title) {
  Desktop& d = X();
  const SavedProperty net = ReadProperty(record.xid, d.atomNetWmName);
  if (!record.alive) return false;
  if (net.present && net.format == 8 && !net.bytes.empty()) {
    title = net.bytes;
    return true;
  }
  XTextProperty text{};
  if (XGetWMName(d.xdisplay, record.xid, &text) == 0 || text.value == nullptr) return false;
  char** list = nullptr;
  int count = 0;
  bool ok = false;
  if (Xutf8TextPropertyToTextList(d.xdisplay, &text, &list, &count) >= Success && list != nullptr) {
    title.clear();
    for (int i = 0; i < count; ++i) title += list[i];
    ok = true;
    XFreeStringList(list);
  } else {
    title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
    ok = true;
  }
  XFree(text.value);
  return ok;
}

}  // namespace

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
  SaveOriginal(*record);
  std::string utf8;
  if (!TitleUtf8(*record, utf8)) return 0;
  const std::string cp932 = Utf8ToCp932(utf8);
  const std::size_t length = ShiftJisCutLength(cp932, static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, cp932.data(), length);
  buffer[length] = '\0';
  if (!record->shownKnown) {
    // Still the title the window had: writing these bytes back gives back its properties.
    record->originalCp932.assign(buffer, length);
    record->originalRead = true;
  }
  return static_cast<int>(length);
}

bool WriteWindowTitle(Window window, const char* title) {
  Desktop& d = X();
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Other || title == nullptr) return false;
  const std::string text = title;
  if (!d.writeEveryTitle && record->shownKnown && record->shown == text) {
    ++d.titleSkips;
    return true;  // nothing would change: the window manager need not redraw
  }
  SaveOriginal(*record);
  if (record->originalRead && text == record->originalCp932) {
    WriteProperty(record->xid, d.atomNetWmName, record->netName);
    WriteProperty(record->xid, XA_WM_NAME, record->wmName);
    // The title given back must arrive even when the program ends right after: wait until the
    // server has taken it (and answered any error of a window closed meanwhile).
    XSync(d.xdisplay, False);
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

}  // namespace plat
