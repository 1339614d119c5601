#pragma once

// The GTK 3 / WebKitGTK 4.1 quirks the platform layer works around, kept in one place so that
// a move to GTK 4 / WebKitGTK 6.0 (or another toolkit) changes this file first.

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <webkit2/webkit2.h>

#include <optional>

namespace hourloom::shell::platform::compat {

// GTK 3 has only an application-wide dark setting, and WebKitGTK derives the page's
// prefers-color-scheme from it, so a page that follows the system would then follow itself.
// The title bar's variant is a per-window X11 property instead (read by the window manager);
// GTK 3 on Wayland has no per-window variant, so nothing changes there. `dark` empty returns
// to what the application-wide setting says.
inline void set_theme_variant(GtkWindow* window, std::optional<bool> dark) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (!native || !GDK_IS_X11_WINDOW(native)) return;
  const char* variant = nullptr;
  if (dark) {
    variant = *dark ? "dark" : "light";
  } else {
    gboolean prefer_dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
                 nullptr);
    variant = prefer_dark ? "dark" : nullptr;
  }
  gdk_x11_window_set_theme_variant(native, const_cast<char*>(variant));  // not written to
#else
  (void)window;
  (void)dark;
#endif
}

// What the X server shows in a window's area before the toolkit draws it (a window that grows
// shows it in the new area until the next frame). GTK 3 leaves it to the server's default;
// its setter is deprecated in favour of drawing, which comes too late for a resize.
inline void set_native_background(GtkWindow* window, const GdkRGBA& colour) {
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (!native) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(native, &colour);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

// In WebKitGTK 4.1 the website data directories belong to the web context (6.0 moved them to a
// network session).
inline WebKitWebContext* new_web_context(const char* data_dir, const char* cache_dir) {
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

// A web view for `context` with its own content manager; a view that WebDriver drives must be
// marked at construction.
inline WebKitWebView* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                                   bool automation) {
  return WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                   "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
}

// A web context of its own that keeps no website data (6.0 has ephemeral network sessions
// instead).
inline WebKitWebContext* new_ephemeral_web_context() {
  return webkit_web_context_new_ephemeral();
}

// WebKitGTK 4.1 tells a navigation's target frame only at the response stage.
inline bool is_main_frame_response(WebKitResponsePolicyDecision* decision) {
  return webkit_response_policy_decision_is_main_frame_main_resource(decision);
}

// 4.1 names the world-taking unregister differently from the register call it undoes.
inline void unregister_message_handler(WebKitUserContentManager* content, const char* name,
                                       const char* world) {
  webkit_user_content_manager_unregister_script_message_handler_in_world(content, name, world);
}

}  // namespace hourloom::shell::platform::compat
