// The floor of the start-up benchmark: one GTK window with one WebKitGTK view showing the same
// embedded pages through the same scheme as the program, and nothing else (no bridge, backend,
// tray or credential store). Prints the same paint marks as `HOURLOOM_STARTUP_TRACE`.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "embedded.hpp"
#include "platform/asset_store.hpp"
#include "platform/paint_probe.hpp"
#include "platform/web_context.hpp"

namespace platform = hourloom::shell::platform;

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  std::filesystem::path data = g_get_user_data_dir();
  std::filesystem::path cache = g_get_user_cache_dir();
  platform::AssetStore assets(hourloom::shell::embedded_assets());
  platform::WebContext web({"hourloom", "app", &assets, data / "hourloom-floor",
                            cache / "hourloom-floor", false, "floor", 0, 0, 0});

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  WebKitWebView* view = web.new_view();
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_unix_signal_add(
      SIGTERM,
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  platform::probe_first_paint(view, "/signin", [](platform::PaintMark mark) {
    std::fprintf(stderr, "hourloom: first paint %.3f route %.3f %s\n", mark.first_paint_ms,
                 mark.route_ms, mark.path.c_str());
  });
  webkit_web_view_load_uri(view, "hourloom://app/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
