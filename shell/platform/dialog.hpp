#pragma once

#include <functional>
#include <string>

namespace hourloom::shell::platform {

class Application;
class Window;

// Shows a modal error message over `parent` (or on its own, as a window of `app`, when there is
// none) and calls `closed` once the user has dismissed it or it is gone with its parent.
void show_error_dialog(Application& app, const Window* parent, const std::string& title,
                       const std::string& message, const std::string& detail,
                       std::function<void()> closed);

}  // namespace hourloom::shell::platform
