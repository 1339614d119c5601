/*
 * Wraps a GtkApplication: the constructor connects its lifecycle signals to static trampolines
 * that call the std::function handlers set later, and actions and Unix signal handlers are
 * registered the same way with a pointer as user data. run passes only the program name and the
 * addresses to g_application_run and returns either its status or the one given to quit. Callback
 * boxes live in unique_ptrs held by the object, so their addresses remain valid while GLib holds
 * them.
 */
#include "application.hpp"

#include <glib-unix.h>

namespace hourloom::shell::platform {

// HANDLES_OPEN makes launches with addresses emit "open"; NON_UNIQUE skips the lookup of an
// instance already running.
Application::Application(const std::string& id, bool unique)
    : app_(Ref<GtkApplication>::adopt(gtk_application_new(
          id.c_str(), static_cast<GApplicationFlags>(
                          G_APPLICATION_HANDLES_OPEN |
                          (unique ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE))))) {
  // `this` is the user data, so the trampolines read whichever handler is set at the moment of
  // emission; an unset one does nothing.
  connections_.emplace_back(app_.get(), "startup", G_CALLBACK(&Application::on_startup_signal),
                            this);
  connections_.emplace_back(app_.get(), "activate", G_CALLBACK(&Application::on_activate_signal),
                            this);
  connections_.emplace_back(app_.get(), "shutdown", G_CALLBACK(&Application::on_shutdown_signal),
                            this);
  connections_.emplace_back(app_.get(), "open", G_CALLBACK(&Application::on_open_signal), this);
}

// Removes the Unix signal sources, whose handlers hold `this`.
Application::~Application() {
  for (guint source : signal_sources_) g_source_remove(source);
}

void Application::add_action(const std::string& name, std::function<void()> callback) {
  // Boxed so that the function's address stays fixed as the vector grows; that address is the
  // signal's user data.
  auto& stored =
      action_callbacks_.emplace_back(std::make_unique<std::function<void()>>(std::move(callback)));
  GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
  connections_.emplace_back(action, "activate", G_CALLBACK(&Application::on_action), stored.get());
  g_action_map_add_action(G_ACTION_MAP(app_.get()), G_ACTION(action));
  // The action map keeps its own reference, so the local one is dropped.
  g_object_unref(action);
}

void Application::add_text_action(const std::string& name,
                                  std::function<void(const std::string&)> callback) {
  auto& stored = text_action_callbacks_.emplace_back(
      std::make_unique<std::function<void(const std::string&)>>(std::move(callback)));
  // The action takes one string parameter, which on_text_action checks again on activation.
  GSimpleAction* action = g_simple_action_new(name.c_str(), G_VARIANT_TYPE_STRING);
  connections_.emplace_back(action, "activate", G_CALLBACK(&Application::on_text_action),
                            stored.get());
  g_action_map_add_action(G_ACTION_MAP(app_.get()), G_ACTION(action));
  g_object_unref(action);
}

void Application::notify(const Notification& notification) {
  Ref<GNotification> shown =
      Ref<GNotification>::adopt(g_notification_new(notification.title.c_str()));
  g_notification_set_body(shown.get(), notification.body.c_str());
  const std::string action = "app." + notification.action;
  // The default action and the button both activate "app."+action with `target` as a string
  // parameter, so `action` should be registered with add_text_action.
  g_notification_set_default_action_and_target_value(
      shown.get(), action.c_str(), g_variant_new_string(notification.target.c_str()));
  if (!notification.button.empty()) {
    g_notification_add_button_with_target_value(shown.get(), notification.button.c_str(),
                                                action.c_str(),
                                                g_variant_new_string(notification.target.c_str()));
  }
  g_application_send_notification(G_APPLICATION(app_.get()), notification.id.c_str(), shown.get());
}

void Application::activate_action(const std::string& name) {
  // Activates without a parameter, which suits actions made by add_action.
  g_action_group_activate_action(G_ACTION_GROUP(app_.get()), name.c_str(), nullptr);
}

int Application::run(const char* program_name, const std::vector<std::string>& addresses) {
  // Our own options are parsed before this; GApplication sees only the program name and the
  // addresses, which it opens here or hands to the instance already running.
  std::vector<char*> argv{const_cast<char*>(program_name)};
  for (const std::string& address : addresses) argv.push_back(const_cast<char*>(address.c_str()));
  // g_application_run receives a null-terminated argv; argc leaves the terminator out.
  argv.push_back(nullptr);
  int status =
      g_application_run(G_APPLICATION(app_.get()), static_cast<int>(argv.size() - 1), argv.data());
  // A nonzero status from GApplication wins; otherwise the status given to quit, 0 by default.
  return status != 0 ? status : exit_status_;
}

void Application::quit(int status) {
  // Saved for run to return, since g_application_quit takes no status.
  exit_status_ = status;
  g_application_quit(G_APPLICATION(app_.get()));
}

void Application::quit_on_signals(std::initializer_list<int> signals) {
  for (int signal : signals) {
    signal_sources_.push_back(g_unix_signal_add(
        signal,
        [](gpointer self) -> gboolean {
          static_cast<Application*>(self)->quit(0);
          // Continuing keeps the handler installed, so later signals quit again; the source ids
          // are removed in the destructor.
          return G_SOURCE_CONTINUE;
        },
        this));
  }
}

void Application::on_startup_signal(GApplication*, gpointer self) {
  if (auto& callback = static_cast<Application*>(self)->startup_) callback();
}

void Application::on_activate_signal(GApplication*, gpointer self) {
  if (auto& callback = static_cast<Application*>(self)->activate_) callback();
}

void Application::on_shutdown_signal(GApplication*, gpointer self) {
  if (auto& callback = static_cast<Application*>(self)->shutdown_) callback();
}

// Each GFile becomes its URI, files without one are skipped, and the hint is ignored.
void Application::on_open_signal(GApplication*, GFile** files, gint count, gchar*, gpointer data) {
  auto* self = static_cast<Application*>(data);
  std::vector<std::string> addresses;
  for (gint i = 0; i < count; ++i) {
    OwnedChars uri(g_file_get_uri(files[i]));
    if (uri) addresses.emplace_back(uri.get());
  }
  if (self->open_) self->open_(addresses);
}

void Application::on_action(GSimpleAction*, GVariant*, gpointer callback) {
  (*static_cast<std::function<void()>*>(callback))();
}

void Application::on_text_action(GSimpleAction*, GVariant* parameter, gpointer callback) {
  // A missing parameter or one that is not a string is ignored and the callback does not run.
  if (!parameter || !g_variant_is_of_type(parameter, G_VARIANT_TYPE_STRING)) return;
  (*static_cast<std::function<void(const std::string&)>*>(callback))(
      g_variant_get_string(parameter, nullptr));
}

}  // namespace hourloom::shell::platform
