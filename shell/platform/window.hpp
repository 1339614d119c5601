#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "window_config.hpp"

namespace hourloom::shell::platform {

class Application;
class Icon;
class WebContext;

// Picks the window whose view keeps none of the program's website data (see
// new_isolated_view).
struct IsolatedView {};
inline constexpr IsolatedView kIsolatedView{};

// A top-level window of the application holding one web view. The toolkit's window and view
// stay behind it: the platform layer's own files reach them through native_window.hpp.
class Window {
 public:
  // A window whose view shares the program's web context.
  Window(Application& app, const WindowConfig& config, const WebContext& web);
  // A window for outside pages, with a view of its own.
  Window(Application& app, const WindowConfig& config, IsolatedView);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();  // destroys the native window if it still exists

  const std::string& label() const;

  // Navigates the view to `uri`; the view's navigation checks apply as to any other load.
  void load(const std::string& uri);
  void show();
  void hide();
  void focus();
  // Asks the window to close, as its close button does; it is destroyed then.
  void close();
  void set_fullscreen(bool on);
  // The title bar's variant and the background of that theme.
  void set_theme(std::optional<Theme> theme);
  void set_icon(const Icon& icon);

  // Called once when the native window is gone (closed by the user, by a script or by
  // WebDriver); the owner drops this object then.
  void on_destroyed(std::function<void()> callback);

  struct Native;  // defined in window.cpp
  Native& native() const { return *native_; }

 private:
  std::unique_ptr<Native> native_;
};

}  // namespace hourloom::shell::platform
