#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "gobject.hpp"

namespace hourloom::shell::platform {

// The GTK application: one instance per user session unless `unique` is false, in which case
// every launch runs on its own. A second launch of a unique application only activates the
// first one (its activate handler runs there) and ends at once.
class Application {
 public:
  Application(const std::string& id, bool unique);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  // startup: once, in the instance that runs (never in a second launch). activate: at start
  // and on every later launch. shutdown: once, after the main loop has ended.
  void on_startup(std::function<void()> callback) { startup_ = std::move(callback); }
  void on_activate(std::function<void()> callback) { activate_ = std::move(callback); }
  void on_shutdown(std::function<void()> callback) { shutdown_ = std::move(callback); }

  // An application action ("app.NAME"), also reachable from menus.
  void add_action(const std::string& name, std::function<void()> callback);
  void activate_action(const std::string& name);

  // Runs the main loop until the application ends; the exit status.
  int run(const char* program_name);
  // Ends the application with `status` once control returns to the main loop.
  void quit(int status);

  GtkApplication* native() const { return app_.get(); }

 private:
  static void on_startup_signal(GApplication*, gpointer self);
  static void on_activate_signal(GApplication*, gpointer self);
  static void on_shutdown_signal(GApplication*, gpointer self);
  static void on_action(GSimpleAction*, GVariant*, gpointer callback);

  Ref<GtkApplication> app_;
  std::function<void()> startup_, activate_, shutdown_;
  std::vector<std::unique_ptr<std::function<void()>>> action_callbacks_;
  std::vector<SignalConnection> connections_;
  int exit_status_ = 0;
};

}  // namespace hourloom::shell::platform
