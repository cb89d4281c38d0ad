// Message boxes on GTK 3, and what boxes and dialogs share as modal windows: their frame, their
// place in front of their owner, and the keyboard focus given back to the owner once they close.
#include "platform/x11/x11_state.h"

#include <gdk/gdkx.h>

namespace x11 {
namespace {

// The visible window that owns a dialog or box: its owner's toplevel, when that is shown.
GtkWindow* OwnerWindow(plat::Window owner) {
  const WindowRecord* record = FindLive(owner);
  if (record == nullptr || record->toplevel == nullptr || !gtk_widget_get_visible(record->toplevel)) return nullptr;
  return GTK_WINDOW(record->toplevel);
}

}  // namespace

// A box's or dialog's frame: a caption, and a close box where it has one; no minimise or maximise.
void DialogFrame(GtkWindow* window, bool closeBox) {
  gtk_widget_realize(GTK_WIDGET(window));
  gdk_window_set_functions(gtk_widget_get_window(GTK_WIDGET(window)),
                           GdkWMFunction(GDK_FUNC_MOVE | (closeBox ? GDK_FUNC_CLOSE : 0)));
}

// In front of its owner and of the always-on-top main window, and modal.
void KeepInFront(GtkWindow* window, plat::Window owner) {
  GtkWindow* parent = OwnerWindow(owner);
  if (parent != nullptr) gtk_window_set_transient_for(window, parent);
  // Above the always-on-top main window, whether or not the owner is shown.
  gtk_window_set_keep_above(window, TRUE);
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_position(window, parent != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
}

// Once a box or dialog has closed, its owner has the keyboard focus again, as on Windows. The
// window manager alone may give it elsewhere (openbox to the window under the pointer, where a
// capture drag ends, rather than to a tool window): then Enter would not reach the game.
void GiveFocusBack(plat::Window owner) {
  GtkWindow* parent = OwnerWindow(owner);
  if (parent == nullptr) return;
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(parent));
  if (gdkWindow == nullptr) return;
  gtk_window_present_with_time(parent, gdk_x11_get_server_time(gdkWindow));
}

}  // namespace x11

namespace plat {

using namespace x11;

int ShowMessageBox(Window owner, const char* text, const char* caption, unsigned style) {
  const bool yesNo = (style & kBoxYesNo) != 0;
  GtkWidget* box = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(box), Cp932ToUtf8(caption != nullptr ? caption : "").c_str());
  gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
  gtk_window_set_deletable(GTK_WINDOW(box), !yesNo);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(box), FALSE);
  KeepInFront(GTK_WINDOW(box), owner);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(box));
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  if ((style & kBoxIconQuestion) != 0) {
    gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_icon_name("dialog-question", GTK_ICON_SIZE_DIALOG), FALSE,
                       FALSE, 0);
  }
  GtkWidget* label = gtk_label_new(Cp932ToUtf8(text != nullptr ? text : "").c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(content), row, TRUE, TRUE, 0);
  // Labels set here: the stock ones would follow the locale, and the game's boxes say these.
  GtkWidget* first =
      gtk_dialog_add_button(GTK_DIALOG(box), yesNo ? "\xE3\x81\xAF\xE3\x81\x84" : "OK", yesNo ? kIdYes : kIdOk);
  if (yesNo) gtk_dialog_add_button(GTK_DIALOG(box), "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88", kIdNo);  // いいえ
  gtk_dialog_set_default_response(GTK_DIALOG(box), yesNo ? kIdYes : kIdOk);

  int result = 0;
  g_signal_connect(box, "response", G_CALLBACK(+[](GtkDialog*, gint response, gpointer data) {
                     int* out = static_cast<int*>(data);
                     if (response == kIdOk || response == kIdYes || response == kIdNo) *out = response;
                   }),
                   &result);
  const bool okBox = !yesNo;
  g_signal_connect(box, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                     // The close box and Escape of an OK box answer OK; a Yes/No box has neither.
                     if (data != nullptr) *static_cast<int*>(data) = kIdOk;
                     return TRUE;
                   }),
                   okBox ? &result : nullptr);
  g_signal_connect(box, "close", G_CALLBACK(+[](GtkDialog* dialog, gpointer data) {
                     if (data != nullptr) *static_cast<int*>(data) = kIdOk;
                     g_signal_stop_emission_by_name(dialog, "close");
                   }),
                   okBox ? &result : nullptr);
  DialogFrame(GTK_WINDOW(box), !yesNo);
  gtk_widget_show_all(box);
  gtk_widget_grab_focus(first);
  gtk_window_present(GTK_WINDOW(box));
  // A box that closes itself answers OK once its time is up, unless the user answered first.
  struct Closer {
    int* result;
    guint source;
  } closer{&result, 0};
  if (okBox && (style & kBoxClosesItself) != 0) {
    closer.source = g_timeout_add(
        kBoxClosesItselfMs,
        +[](gpointer data) -> gboolean {
          Closer* self = static_cast<Closer*>(data);
          *self->result = kIdOk;
          self->source = 0;
          return G_SOURCE_REMOVE;
        },
        &closer);
  }
  loop::RunModal([&] { return result != 0; });
  if (closer.source != 0) g_source_remove(closer.source);
  gtk_widget_destroy(box);
  GiveFocusBack(owner);
  if (result == 0) result = yesNo ? kIdNo : kIdOk;  // a quit request closed the box
  return result;
}

}  // namespace plat
