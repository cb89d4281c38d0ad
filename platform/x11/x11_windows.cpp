// The main window, the desktop's side of the message loop (platform/loop), timers and clocks on
// GTK 3.
#include <algorithm>
#include <ctime>
#include <optional>

#include "platform/x11/x11_state.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

namespace x11 {

// One Desktop for the whole program, made on the first call and kept until exit; every other
// function here reaches the shared window table and key state through it.
Desktop& X() {
  static Desktop desktop;
  return desktop;
}

// A handle is the record's index plus one, so a null handle never names a record: index 0 becomes
// handle 1, and Find turns handle 1 back into windows[0].
plat::Window HandleOf(std::size_t index) {
  return reinterpret_cast<plat::Window>(static_cast<std::uintptr_t>(index + 1));
}

// Records are never removed from the table, so every handle that was given out stays in range; a
// destroyed window's record is still returned here, and only FindLive skips it.
WindowRecord* Find(plat::Window window) {
  const auto value = reinterpret_cast<std::uintptr_t>(window);
  Desktop& d = X();
  if (value == 0 || value > d.windows.size()) return nullptr;
  return &d.windows[value - 1];
}

WindowRecord* FindLive(plat::Window window) {
  WindowRecord* record = Find(window);
  return record != nullptr && record->alive ? record : nullptr;
}

plat::Window NewRecord(WindowRecord record) {
  Desktop& d = X();
  d.windows.push_back(std::move(record));
  return HandleOf(d.windows.size() - 1);
}

// Whole milliseconds of GLib's monotonic clock, rounded down; the wait code compares its deadlines
// against this same clock.
std::uint64_t NowMs() { return static_cast<std::uint64_t>(g_get_monotonic_time() / 1000); }

// Queues a message without running the procedure; a mouse move replaces only the lParam (the
// position) of a move to the same window that is already last in the queue, and its wParam stays
// as queued.
void Post(plat::Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  msgq::MessageQueue& queue = loop::Queue();
  // Pointer moves coalesce as on Win32: only the latest position waits.
  if (message == plat::kWmMouseMove && !queue.posted.empty() && queue.posted.back().message == plat::kWmMouseMove &&
      queue.posted.back().window == window) {
    queue.posted.back().lParam = lParam;
    return;
  }
  msgq::Post(queue, msgq::QueuedMessage{window, message, wParam, lParam});
}

int DesktopScale() {
  GdkWindow* root = gdk_get_default_root_window();
  // Never less than 1, and 1 before GDK has a root window, so it can safely be used as a divisor.
  return root != nullptr ? std::max(gdk_window_get_scale_factor(root), 1) : 1;
}

namespace {

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  const WindowRecord* record = FindLive(static_cast<plat::Window>(data));
  // A destroyed window or one with no backing image is painted white; returning TRUE ends the draw
  // signal here.
  if (record == nullptr || record->backing == nullptr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
  } else {
    cairo_set_source_surface(cr, record->backing, 0, 0);
  }
  cairo_paint(cr);
  return TRUE;
}

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
  // Only the left button's single press and release are taken; other buttons and GDK's
  // double-click events go back to GTK.
  if (event->button != 1 || (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)) return FALSE;
  // A negative coordinate is moved down by one before truncation, so -0.5 becomes -1 rather than 0
  // and a point just left of or above the client area does not count as column or row 0.
  const auto x = static_cast<int>(event->x < 0 ? event->x - 1 : event->x);
  const auto y = static_cast<int>(event->y < 0 ? event->y - 1 : event->y);
  Post(static_cast<plat::Window>(data), event->type == GDK_BUTTON_PRESS ? plat::kWmLButtonDown : plat::kWmLButtonUp,
       event->type == GDK_BUTTON_PRESS ? 1 : 0, plat::MakePointParam(x, y));
  return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  const auto x = static_cast<int>(event->x < 0 ? event->x - 1 : event->x);
  const auto y = static_cast<int>(event->y < 0 ? event->y - 1 : event->y);
  Post(static_cast<plat::Window>(data), plat::kWmMouseMove, (event->state & GDK_BUTTON1_MASK) != 0 ? 1 : 0,
       plat::MakePointParam(x, y));
  return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
  Desktop& d = X();
  // The low byte of the hardware keycode indexes the 256 flags of gtkKeyDown.
  const unsigned code = event->hardware_keycode & 0xFF;
  const bool press = event->type == GDK_KEY_PRESS;
  // A release only clears the key's flag; no key-up message is posted.
  if (!press) {
    d.gtkKeyDown[code] = false;
    return TRUE;
  }
  // A press that arrives while the key is still marked as down is an auto-repeat, and it is posted
  // with the repeat flag set.
  const bool repeat = d.gtkKeyDown[code];
  d.gtkKeyDown[code] = true;
  guint keyval = 0;
  // The key's unshifted meaning, as a virtual-key code names the key rather than the character.
  gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()), event->hardware_keycode,
                                      GdkModifierType(0), 0, &keyval, nullptr, nullptr, nullptr);
  const int vk = VirtualKeyOf(keyval != 0 ? keyval : event->keyval);
  // A key with no virtual-key code is dropped, but it stays marked as down, so its next press
  // still counts as a repeat.
  if (vk == 0) return TRUE;
  Post(static_cast<plat::Window>(data), plat::kWmKeyDown, static_cast<std::uintptr_t>(vk),
       plat::MakeKeyParam(ScanCodeOf(code), repeat));
  return TRUE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  // The close box: WM_CLOSE, which the procedure may refuse.
  plat::SendToWindow(static_cast<plat::Window>(data), plat::kWmClose, 0, 0);
  // TRUE keeps GTK from destroying the toplevel itself; DestroyWindow does that if the procedure
  // agrees to close.
  return TRUE;
}

gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer) {
  // Keys released elsewhere never reach us: start afresh when the focus returns.
  X().gtkKeyDown.fill(false);
  // FALSE lets GTK's own focus handling run as well.
  return FALSE;
}

// The window manager's frame around the main window, in our windows' pixels.
void ReadFrame(WindowRecord& record) {
  GdkWindow* gdkWindow = gtk_widget_get_window(record.toplevel);
  // The frame is reset first, so a window manager that does not report one leaves a frame of zero.
  record.frameLeft = record.frameTop = record.frameRight = record.frameBottom = 0;
  if (gdkWindow == nullptr) return;
  Desktop& d = X();
  if (d.xdisplay == nullptr) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d.xdisplay, GDK_WINDOW_XID(gdkWindow), d.atomFrameExtents, 0, 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_CARDINAL && format == 32 && count == 4) {
      // Xlib returns format-32 properties as an array of long; the order is left, right, top,
      // bottom.
      const auto* values = reinterpret_cast<const long*>(data);
      // The property counts device pixels; a part of one counts whole.
      const long scale = DesktopScale();
      // Rounds up: at scale 2 a frame of 5 device pixels counts as (5 + 1) / 2 = 3.
      const auto logical = [scale](long device) { return static_cast<int>((device + scale - 1) / scale); };
      record.frameLeft = logical(values[0]);
      record.frameRight = logical(values[1]);
      record.frameTop = logical(values[2]);
      record.frameBottom = logical(values[3]);
    }
    XFree(data);
  }
}

void ResizeBacking(WindowRecord& record, int width, int height) {
  // The new image is at least 1x1 and starts out white; the old image is then copied onto it at
  // the top left and clipped, so shrinking from 640x480 to 320x200 keeps the top-left 320x200
  // pixels.
  cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
  cairo_t* cr = cairo_create(fresh);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (record.backing != nullptr) {
    cairo_set_source_surface(cr, record.backing, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(record.backing);
  }
  cairo_destroy(cr);
  record.backing = fresh;
}

}  // namespace

}  // namespace x11

namespace loop {

Millis Now() { return x11::NowMs(); }

plat::WindowProc ProcedureOf(plat::Window window) {
  const x11::WindowRecord* record = x11::FindLive(window);
  if (record == nullptr) return nullptr;
  // Main windows and dialogs each have their own procedure field; a record of any other kind has
  // no procedure here.
  if (record->kind == x11::Kind::Main) return record->procedure;
  return record->kind == x11::Kind::Dialog ? record->dialogProcedure : nullptr;
}

bool CanPaint(plat::Window window) {
  const x11::WindowRecord* record = x11::FindLive(window);
  // Only a visible main window gets painted; a hidden or destroyed one does not.
  return record != nullptr && record->kind == x11::Kind::Main && record->visible;
}

// Ticks come at the period the game asked for, as the desktop manages.
Millis TickInterval(const msgq::QueueTimer&, unsigned periodMs) { return periodMs; }

void PumpDesktop() { x11::PumpDesktop(); }

Waited WaitForDesktop(std::optional<Millis> deadline) {
  x11::WaitForDesktop(deadline);
  // Always an empty Waited: no reason for waking is reported to the loop.
  return Waited{};
}

void NoteTick(plat::Window, unsigned) {}

}  // namespace loop

namespace plat {

using namespace x11;

namespace {

// The main window's GTK toplevel with its drawing area, which shows the backing image.
Window MakeMainWindow(WindowProc procedure, const char* title, int width, int height) {
  // The record is added before any widget exists, so its handle can be passed as the data of every
  // signal; `made` is looked up only after NewRecord has added to the table.
  WindowRecord record;
  record.kind = Kind::Main;
  record.procedure = procedure;
  const Window window = NewRecord(std::move(record));
  WindowRecord& made = *Find(window);

  GtkWidget* toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The title arrives in CP932 and is converted, because GTK needs UTF-8.
  const std::string caption = Cp932ToUtf8(title != nullptr ? title : "");
  gtk_window_set_title(GTK_WINDOW(toplevel), caption.c_str());
  gtk_window_set_type_hint(GTK_WINDOW(toplevel), GDK_WINDOW_TYPE_HINT_UTILITY);
  gtk_window_set_keep_above(GTK_WINDOW(toplevel), TRUE);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(toplevel), TRUE);
  gtk_window_set_skip_pager_hint(GTK_WINDOW(toplevel), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(toplevel), FALSE);
  gtk_window_set_gravity(GTK_WINDOW(toplevel), GDK_GRAVITY_NORTH_WEST);
  gtk_window_move(GTK_WINDOW(toplevel), 0, 0);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, std::max(width, 1), std::max(height, 1));
  // The drawing area takes the focus so that it receives the button and motion events; the key
  // handlers are connected to the toplevel, which gets key events while it is focused.
  gtk_widget_set_can_focus(area, TRUE);
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  gtk_container_add(GTK_CONTAINER(toplevel), area);
  g_signal_connect(area, "draw", G_CALLBACK(OnDraw), window);
  g_signal_connect(area, "button-press-event", G_CALLBACK(OnButton), window);
  g_signal_connect(area, "button-release-event", G_CALLBACK(OnButton), window);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnMotion), window);
  g_signal_connect(toplevel, "key-press-event", G_CALLBACK(OnKey), window);
  g_signal_connect(toplevel, "key-release-event", G_CALLBACK(OnKey), window);
  g_signal_connect(toplevel, "delete-event", G_CALLBACK(OnDelete), window);
  g_signal_connect(toplevel, "focus-out-event", G_CALLBACK(OnFocusOut), window);
  // Realizing creates the GdkWindow, which gdk_window_set_functions needs on the next line.
  gtk_widget_realize(toplevel);
  // A tool window's frame: a caption and a close box, nothing to minimise or maximise.
  gdk_window_set_functions(gtk_widget_get_window(toplevel), GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  made.toplevel = toplevel;
  made.area = area;
  ResizeBacking(made, width, height);
  X().mainWindow = window;
  return window;
}

}  // namespace

Window CreateMainWindow(Instance, const char* className, const char* title, int width, int height) {
  // The lambda captures by reference, so it must be run inside CreateWindowOfClass while title,
  // width and height are still in scope.
  return loop::CreateWindowOfClass(
      className, [&](WindowProc procedure) { return MakeMainWindow(procedure, title, width, height); });
}

void ShowWindow(Window window, bool show) {
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Main) return;
  const bool wasVisible = record->visible;
  record->visible = show;
  if (show) {
    gtk_window_move(GTK_WINDOW(record->toplevel), 0, 0);
    gtk_widget_show_all(record->toplevel);
    gtk_window_present(GTK_WINDOW(record->toplevel));
    gtk_widget_grab_focus(record->area);
    // The window is invalidated only when it goes from hidden to shown, so a window that is
    // already shown is not painted again.
    if (!wasVisible) msgq::Invalidate(loop::Queue(), window);
  } else {
    gtk_widget_hide(record->toplevel);
    // Key releases are not seen while the window is hidden, so all keys are marked as up.
    X().gtkKeyDown.fill(false);
  }
}

void InvalidateWindow(Window window) {
  const WindowRecord* record = FindLive(window);
  if (record != nullptr && record->kind == Kind::Main) msgq::Invalidate(loop::Queue(), window);
}

void DestroyWindow(Window window) {
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Main) return;
  // WM_DESTROY is sent while the record is still alive, so the procedure can still reach its
  // window.
  SendToWindow(window, kWmDestroy, 0, 0);
  // The record is looked up again after the procedure has run, because that call may have added
  // records to the table.
  record = Find(window);
  record->alive = false;
  record->visible = false;
  Desktop& d = X();
  loop::ForgetWindow(window);
  if (d.captured == window) d.captured = nullptr;
  if (record->toplevel != nullptr) gtk_widget_destroy(record->toplevel);
  record->toplevel = nullptr;
  record->area = nullptr;
  if (record->backing != nullptr) cairo_surface_destroy(record->backing);
  record->backing = nullptr;
  if (d.mainWindow == window) d.mainWindow = nullptr;
}

Rect GetClientRect(Window window) {
  const WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Main || record->backing == nullptr) return Rect{};
  // The backing image always has the size of the client area, so its width and height are the
  // rectangle.
  return Rect{0, 0, cairo_image_surface_get_width(record->backing), cairo_image_surface_get_height(record->backing)};
}

Rect GetWindowRect(Window window) {
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Main) return Rect{};
  // Reading the frame stores it in the record; MoveWindow later subtracts that stored frame.
  ReadFrame(*record);
  const Point origin = ClientToScreen(window, Point{0, 0});
  const Rect client = GetClientRect(window);
  // With the origin at (10,40), a 320x200 client and a frame of 1 left, 30 top, 1 right and 1
  // bottom, the result is (9,10)-(331,241).
  return Rect{origin.x - record->frameLeft, origin.y - record->frameTop, origin.x + client.right + record->frameRight,
              origin.y + client.bottom + record->frameBottom};
}

void MoveWindow(Window window, int x, int y, int width, int height, bool repaint) {
  WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Main) return;
  // The outer size less the frame last reported by GetWindowRect: the sizes the game computed
  // from that report come out as it meant them.
  const int clientWidth = std::max(width - record->frameLeft - record->frameRight, 1);
  // With a width of 322 and a frame of 1 on each side, the client is 320 wide; it never drops
  // below 1.
  const int clientHeight = std::max(height - record->frameTop - record->frameBottom, 1);
  gtk_widget_set_size_request(record->area, clientWidth, clientHeight);
  gtk_window_resize(GTK_WINDOW(record->toplevel), clientWidth, clientHeight);
  gtk_window_move(GTK_WINDOW(record->toplevel), x, y);
  // The image is resized right away, so GetClientRect reports the new size before GTK has laid the
  // window out again.
  ResizeBacking(*record, clientWidth, clientHeight);
  if (repaint) InvalidateWindow(window);
}

Point ClientToScreen(Window window, Point client) {
  const WindowRecord* record = FindLive(window);
  if (record == nullptr || record->kind != Kind::Main) return client;
  GdkWindow* gdkWindow = gtk_widget_get_window(record->area);
  // Before the area is realized there is no origin to add, so the point is returned unchanged.
  if (gdkWindow == nullptr) return client;
  int x = 0, y = 0;
  gdk_window_get_origin(gdkWindow, &x, &y);
  return Point{x + client.x, y + client.y};
}

void CapturePointer(Window window) {
  // The press that starts a drag already holds the pointer (GTK's implicit grab): every move
  // and the release come to this window wherever they happen.
  if (FindLive(window) != nullptr) X().captured = window;
}

void ReleasePointer() { X().captured = nullptr; }

// ---------------------------------------------------------------------------------------------
// Timers and clocks

void StartTimer(Window window, unsigned id, unsigned periodMs) {
  // A timer is started only for a window that is still alive; StopTimer needs no such check.
  if (FindLive(window) != nullptr) loop::StartTimer(window, id, periodMs);
}

void StopTimer(Window window, unsigned id) { loop::StopTimer(window, id); }

// Cut to 32 bits, the count wraps after about 49.7 days.
std::uint32_t MillisecondClock() { return static_cast<std::uint32_t>(NowMs()); }

std::uint32_t CalendarSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

LocalDate GetLocalDate() { return GetLocalTime().date; }

LocalTime GetLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's tm and not a shared static; the year in tm counts from 1900 and
  // the month from 0, hence the corrections.
  localtime_r(&now, &local);
  return LocalTime{LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min,
                   local.tm_sec};
}

}  // namespace plat
