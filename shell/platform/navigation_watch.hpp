#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "gobject.hpp"

namespace hourloom::shell::platform {

class Window;

// Asks `decide` before each navigation of a view's pages (main frame, frames and requests for
// new windows, redirects included) whether it may go on. It runs on the main thread as part of
// WebKit's decision and must not block.
class NavigationWatch {
 public:
  enum class Decision { kAllow, kCancel };
  using Decide = std::function<Decision(const std::string& uri)>;

  NavigationWatch(const Window& window, Decide decide);
  NavigationWatch(const NavigationWatch&) = delete;
  NavigationWatch& operator=(const NavigationWatch&) = delete;
  ~NavigationWatch();

 private:
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);

  Decide decide_;
  SignalConnection decide_policy_;
};

}  // namespace hourloom::shell::platform
