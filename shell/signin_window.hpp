#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app_commands.hpp"
#include "platform/navigation_watch.hpp"
#include "platform/window.hpp"

namespace hourloom::shell {

namespace platform {
class Application;
}

// The window of a sign-in at an outside provider. Its view is isolated (no bridge, none of our
// website data) and watches every navigation: the first one whose address begins with the
// redirect prefix is cancelled, reported and closes the window.
class SignInWindow {
 public:
  struct Events {
    // The redirect, in WebKit's normalised written form; the window closes right after.
    std::function<void(const std::string& address)> redirected;
    // The window is gone; `redirected` says whether a redirect was reported first.
    std::function<void(bool redirected)> gone;
  };

  SignInWindow(platform::Application& app, const SignInWindowRequest& request, Events events);
  SignInWindow(const SignInWindow&) = delete;
  SignInWindow& operator=(const SignInWindow&) = delete;
  ~SignInWindow();  // closes the window without telling `gone`

 private:
  platform::NavigationWatch::Decision decide(const std::string& uri);

  std::string redirect_prefix_;
  Events events_;
  bool redirected_ = false;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::NavigationWatch> watch_;
  // The deferred close finds the window through this, if it is still there.
  std::shared_ptr<SignInWindow*> self_ = std::make_shared<SignInWindow*>(this);
};

}  // namespace hourloom::shell
