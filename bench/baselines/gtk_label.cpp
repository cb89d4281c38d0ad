// bench-gtk-label: the memory baseline of the menu. A minimal GTK 3 program that shows one
// window with a Japanese label and waits until it is closed or ended.
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 2;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bench-gtk-label");
  gtk_container_add(GTK_CONTAINER(window), gtk_label_new("日本語のラベル"));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
