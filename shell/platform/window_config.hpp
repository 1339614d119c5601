#pragma once

#include <string>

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
};

}  // namespace hourloom::shell::platform
