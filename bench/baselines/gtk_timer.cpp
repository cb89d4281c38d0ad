// bench-gtk-timer: the CPU baseline of a run. A minimal GTK 3 program whose only work is a 3 ms
// timeout at low priority, as a GTK program ticks when input must go first. No window.
#include <gtk/gtk.h>

namespace {

gboolean OnTick(gpointer count) {
  ++*static_cast<unsigned long*>(count);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 2;
  unsigned long ticks = 0;
  g_timeout_add_full(G_PRIORITY_LOW, 3, OnTick, &ticks, nullptr);
  gtk_main();
  return 0;
}
