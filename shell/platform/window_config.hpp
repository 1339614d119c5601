#pragma once

#include <optional>
#include <string>

#include "bridge_protocol.hpp"

namespace hourloom::shell::platform {

// What a window looks like when it is created.
struct WindowConfig {
  std::string label;
  std::string title;
  int width = 800;
  int height = 600;
  int min_width = 0;  // 0: no minimum
  int min_height = 0;
  bool center = true;
  bool resizable = true;
  bool decorated = true;
  bool visible = true;
  bool focused = true;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  // The theme variant it starts in (none: the application's) and the colour of the window and
  // its web view in each variant, shown before the page paints and where it has not painted
  // yet (CSS colours; empty: the toolkit's and WebKit's own).
  std::optional<Theme> theme;
  std::string light_background;
  std::string dark_background;
};

}  // namespace hourloom::shell::platform
