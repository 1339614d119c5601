#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "gobject.hpp"

namespace hourloom::shell::platform {

// A desktop notification; its default action and its one button activate the application
// action `action` with the text `target`.
struct Notification {
  std::string id;  // a later notification with the same id replaces it
  std::string title;
  std::string body;
  std::string action;
  std::string target;
  std::string button;  // the button's label (empty: no button)
};

// The GTK application: one instance per user session unless `unique` is false, in which case
// every launch runs on its own. A second launch of a unique application only activates the
// first one (its activate handler runs there, or its open handler when the launch was given
// addresses) and ends at once.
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
  // open: instead of activate, with the addresses the launch (or the desktop, over the session
  // bus) asked to open. They come from outside: check them.
  void on_open(std::function<void(const std::vector<std::string>& addresses)> callback) {
    open_ = std::move(callback);
  }

  // An application action ("app.NAME"), also reachable from menus and the session bus.
  void add_action(const std::string& name, std::function<void()> callback);
  // An action that takes a text (from outside: check it).
  void add_text_action(const std::string& name, std::function<void(const std::string&)> callback);
  void activate_action(const std::string& name);

  // Shows `notification` through the desktop's notification service.
  void notify(const Notification& notification);

  // Runs the main loop until the application ends, opening `addresses` (in this instance or
  // the one already running); the exit status.
  int run(const char* program_name, const std::vector<std::string>& addresses = {});
  // Ends the application with `status` once control returns to the main loop.
  void quit(int status);
  // Ends it with status 0 when the process gets one of `signals` (SIGTERM, say), from then on.
  void quit_on_signals(std::initializer_list<int> signals);

  GtkApplication* native() const { return app_.get(); }

 private:
  static void on_startup_signal(GApplication*, gpointer self);
  static void on_activate_signal(GApplication*, gpointer self);
  static void on_shutdown_signal(GApplication*, gpointer self);
  static void on_open_signal(GApplication*, GFile** files, gint count, gchar* hint, gpointer self);
  static void on_action(GSimpleAction*, GVariant*, gpointer callback);
  static void on_text_action(GSimpleAction*, GVariant* parameter, gpointer callback);

  Ref<GtkApplication> app_;
  std::function<void()> startup_, activate_, shutdown_;
  std::function<void(const std::vector<std::string>&)> open_;
  std::vector<std::unique_ptr<std::function<void()>>> action_callbacks_;
  std::vector<std::unique_ptr<std::function<void(const std::string&)>>> text_action_callbacks_;
  std::vector<SignalConnection> connections_;
  std::vector<guint> signal_sources_;
  int exit_status_ = 0;
};

}  // namespace hourloom::shell::platform
