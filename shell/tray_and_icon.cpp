/*
 * Registers the tray's three application actions, puts the program icon on its windows, and builds
 * the tray, whose menu callback activates those same actions by id. The actions should be
 * registered with add_tray_actions before the tray can usefully call them. The application must
 * outlive the tray, because the callback keeps a reference to it.
 */
#include "tray_and_icon.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_config.hpp"
#include "platform/application.hpp"
#include "platform/icon.hpp"
#include "platform/tray.hpp"
#include "platform/window.hpp"

namespace hourloom::shell {
namespace {

// The only ids the menu callback passes on to the application; any other id from the tray is
// ignored.
constexpr std::array<const char*, 3> kTrayActions{"show", "hide", "quit"};

// Writes the icon where the tray can find it by name; unchanged files are left alone.
std::filesystem::path write_icon(const std::filesystem::path& dir, std::string_view png) {
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "hourloom-tray.png";
  // A missing file leaves the stream failed and current empty, so a first run writes whenever png
  // is not empty.
  std::ifstream existing(file, std::ios::binary);
  std::string current(std::istreambuf_iterator<char>(existing), {});
  if (current != png) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) throw std::runtime_error("cannot write the tray icon to " + file.string());
  }
  return file;
}

platform::Icon decode_icon(std::string_view png) {
  try {
    return platform::Icon::from_png(png);
  } catch (const std::exception& e) {
    // Any decoding failure becomes a std::runtime_error naming the icon, which is the one
    // exception type the header promises.
    throw std::runtime_error(std::string("the application icon is damaged: ") + e.what());
  }
}

}  // namespace

void add_tray_actions(platform::Application& app, TrayActions actions) {
  app.add_action("show", std::move(actions.show));
  app.add_action("hide", std::move(actions.hide));
  app.add_action("quit", std::move(actions.quit));
}

void set_window_icons(platform::Window& main_window, std::string_view png) {
  // Decoded once, then used both as the default for windows made later and for the main window,
  // which already exists.
  platform::Icon icon = decode_icon(png);
  platform::set_default_window_icon(icon);
  main_window.set_icon(icon);
}

std::unique_ptr<platform::Tray> make_tray(platform::Application& app, std::string_view png,
                                          const std::filesystem::path& icon_dir) {
  return std::make_unique<platform::Tray>(
      std::string(kAppId), write_icon(icon_dir, png),
      std::vector<platform::TrayItem>{{"show", "Show"}, {"hide", "Hide"}, {"quit", "Quit"}},
      [&app](const std::string& id) {
        for (const char* action : kTrayActions)
          if (id == action) app.activate_action(id);
      });
}

}  // namespace hourloom::shell
