#include "application.hpp"

namespace hourloom::shell::platform {

Application::Application(const std::string& id, bool unique)
    : app_(Ref<GtkApplication>::adopt(gtk_application_new(
          id.c_str(), unique ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE))) {
  connections_.emplace_back(app_.get(), "startup", G_CALLBACK(&Application::on_startup_signal),
                            this);
  connections_.emplace_back(app_.get(), "activate", G_CALLBACK(&Application::on_activate_signal),
                            this);
  connections_.emplace_back(app_.get(), "shutdown", G_CALLBACK(&Application::on_shutdown_signal),
                            this);
}

Application::~Application() = default;

void Application::add_action(const std::string& name, std::function<void()> callback) {
  auto& stored =
      action_callbacks_.emplace_back(std::make_unique<std::function<void()>>(std::move(callback)));
  GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
  connections_.emplace_back(action, "activate", G_CALLBACK(&Application::on_action), stored.get());
  g_action_map_add_action(G_ACTION_MAP(app_.get()), G_ACTION(action));
  g_object_unref(action);
}

void Application::activate_action(const std::string& name) {
  g_action_group_activate_action(G_ACTION_GROUP(app_.get()), name.c_str(), nullptr);
}

int Application::run(const char* program_name) {
  // Our own options are parsed before this; GApplication sees only the program name.
  char* argv[] = {const_cast<char*>(program_name), nullptr};
  int status = g_application_run(G_APPLICATION(app_.get()), 1, argv);
  return status != 0 ? status : exit_status_;
}

void Application::quit(int status) {
  exit_status_ = status;
  g_application_quit(G_APPLICATION(app_.get()));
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

void Application::on_action(GSimpleAction*, GVariant*, gpointer callback) {
  (*static_cast<std::function<void()>*>(callback))();
}

}  // namespace hourloom::shell::platform
