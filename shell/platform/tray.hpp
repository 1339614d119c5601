#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gobject.hpp"

typedef struct _AppIndicator AppIndicator;

namespace hourloom::shell::platform {

struct TrayItem {
  std::string id;
  std::string text;
};

// The status icon with its menu (StatusNotifierItem through libayatana-appindicator).
// Clicking the icon opens the menu; `on_select` gets the id of the chosen item.
class Tray {
 public:
  // Throws std::runtime_error when the icon file is missing or the indicator cannot be made.
  Tray(const std::string& id, const std::filesystem::path& icon_file,
       const std::vector<TrayItem>& items, std::function<void(const std::string& id)> on_select);
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;
  ~Tray();

 private:
  static void on_item_activate(GtkMenuItem* item, gpointer self);

  Ref<AppIndicator> indicator_;
  Ref<GtkWidget> menu_;
  std::function<void(const std::string&)> on_select_;
  std::vector<SignalConnection> items_;
};

}  // namespace hourloom::shell::platform
