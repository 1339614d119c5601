#pragma once

#include <functional>
#include <set>
#include <string>

#include "oauth_loopback.hpp"
#include "platform/command_table.hpp"

namespace hourloom::shell {

// What `open_oauth_webview` asks for: a window labelled `label`, titled `title`, showing `url`
// and watching for a navigation that begins with `redirect_prefix`.
struct SignInWindowRequest {
  std::string url;
  std::string redirect_prefix;
  std::string label;
  std::string title;
};

// The labels of the program's open windows: a label names one window at a time. Main thread
// only.
class WindowLabels {
 public:
  // Takes `label` for a new window; the refusal text when a window with it is still open.
  std::string claim(const std::string& label);
  void release(const std::string& label) { open_.erase(label); }

 private:
  std::set<std::string> open_;
};

// What the commands need from the rest of the program; tests pass stand-ins.
struct AppCommandServices {
  OAuthLoopback& oauth;  // the listener slot shared by the two loopback commands
  WindowLabels& labels;
  // Runs blocking work on a thread meant for it: neither the main thread nor the task pool.
  std::function<void(std::function<void()>)> run_blocking;
  // Hands an address to the user's browser; the error text, empty on success.
  std::function<std::string(const std::string& url)> open_in_browser;
  // Opens the sign-in window (main thread; the label is already claimed); the error text, empty
  // on success.
  std::function<std::string(const SignInWindowRequest& request)> open_signin_window;
};

// Registers the program's commands: open_url, start_oauth_server, wait_for_oauth_callback and
// open_oauth_webview, with the arguments each takes.
void register_app_commands(platform::CommandTable& table, AppCommandServices services);

}  // namespace hourloom::shell
