#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "bridge_protocol.hpp"
#include "crash_reloads.hpp"
#include "gobject.hpp"
#include "window_config.hpp"

namespace hourloom::shell::platform {

// A top-level window of the application holding one web view.
class Window {
 public:
  // `view` may be floating; the window keeps a reference of its own.
  Window(GtkApplication* app, const WindowConfig& config, WebKitWebView* view);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();  // destroys the native window if it still exists

  const std::string& label() const { return label_; }
  WebKitWebView* view() const { return view_.get(); }
  GtkWindow* native() const { return window_; }

  void show();
  void hide();
  void focus();
  // Asks the window to close, as its close button does; it is destroyed then.
  void close();
  void set_fullscreen(bool on);
  // The title bar's variant and the background of that theme.
  void set_theme(std::optional<Theme> theme);
  void set_icon(GdkPixbuf* icon);

  // Called once when the native window is gone (closed by the user, by a script or by
  // WebDriver); the owner drops this object then.
  void on_destroyed(std::function<void()> callback) { destroyed_ = std::move(callback); }

 private:
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_realize(GtkWidget*, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                        gpointer self);
  void paint_background();

  std::string label_;
  GtkWindow* window_ = nullptr;  // owned by GTK's list of top-levels until destroyed
  Ref<WebKitWebView> view_;
  SignalConnection destroy_;
  SignalConnection view_close_;
  SignalConnection realize_;
  SignalConnection terminated_;
  CrashReloads reloads_{std::chrono::minutes(1), 3};  // reloads after a crash
  std::optional<Theme> theme_;  // applied again whenever the native window is made
  std::string light_background_, dark_background_;
  Ref<GtkCssProvider> background_;
  std::function<void()> destroyed_;
};

}  // namespace hourloom::shell::platform
