#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace hourloom::shell {

namespace platform {
class Application;
class Tray;
class Window;
}  // namespace platform

// What the tray's items do. Each is an application action of the same name ("show", "hide",
// "quit"), so the session bus reaches them too.
struct TrayActions {
  std::function<void()> show;
  std::function<void()> hide;
  std::function<void()> quit;
};

void add_tray_actions(platform::Application& app, TrayActions actions);

// Makes the program's icon (`png`) the icon of its windows, `main_window` included. Throws
// std::runtime_error when the icon is damaged.
void set_window_icons(platform::Window& main_window, std::string_view png);

// The tray icon with Show, Hide and Quit, which activate the actions above. The tray finds its
// icon by file name, so `png` is written to `icon_dir` first. Throws std::runtime_error when
// that file cannot be written or the tray cannot be made.
std::unique_ptr<platform::Tray> make_tray(platform::Application& app, std::string_view png,
                                          const std::filesystem::path& icon_dir);

}  // namespace hourloom::shell
