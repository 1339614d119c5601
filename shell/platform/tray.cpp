/*
 * Builds a status-area indicator whose icon comes from a file and whose menu has one entry per
 * item. Each entry carries its item id as object data. Activations go through one static handler,
 * which reads that id back and passes it to `on_select`. The destructor disconnects the entries
 * before making the indicator passive and destroying the menu.
 */
#include "tray.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include <stdexcept>

namespace hourloom::shell::platform {

Tray::Tray(const std::string& id, const std::filesystem::path& icon_file,
           const std::vector<TrayItem>& items, std::function<void(const std::string& id)> on_select)
    : on_select_(std::move(on_select)) {
  if (!std::filesystem::is_regular_file(icon_file))
    throw std::runtime_error("the tray icon " + icon_file.string() + " is missing");

  // The indicator looks icons up by name in a theme folder: the file's own folder here.
  indicator_ = Ref<AppIndicator>::adopt(app_indicator_new_with_path(
      id.c_str(), icon_file.stem().c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
      icon_file.parent_path().c_str()));
  if (!indicator_) throw std::runtime_error("the tray icon could not be created");

  // After sinking, share() takes a reference of its own, so the sunk one is dropped on the next
  // line.
  menu_ = Ref<GtkWidget>::share(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
  g_object_unref(menu_.get());
  for (const TrayItem& item : items) {
    GtkWidget* entry = gtk_menu_item_new_with_label(item.text.c_str());
    // The copied id is freed together with the entry, so the handler never needs the items vector.
    g_object_set_data_full(G_OBJECT(entry), "hourloom-tray-id", g_strdup(item.id.c_str()), g_free);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_.get()), entry);
    items_.emplace_back(entry, "activate", G_CALLBACK(&Tray::on_item_activate), this);
  }
  gtk_widget_show_all(menu_.get());
  app_indicator_set_menu(indicator_.get(), GTK_MENU(menu_.get()));
  app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_ACTIVE);
}

Tray::~Tray() {
  items_.clear();
  if (indicator_) app_indicator_set_status(indicator_.get(), APP_INDICATOR_STATUS_PASSIVE);
  if (menu_) gtk_widget_destroy(menu_.get());
}

void Tray::on_item_activate(GtkMenuItem* item, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  const char* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "hourloom-tray-id"));
  if (id && self->on_select_) self->on_select_(id);
}

}  // namespace hourloom::shell::platform
