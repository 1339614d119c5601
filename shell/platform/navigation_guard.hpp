#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "gobject.hpp"

namespace hourloom::shell::platform {

class Window;

// Keeps a view on the program's own origins. Until release() every navigation waits, so that
// nothing loads before the bridge has its configuration. A top-level page of another origin
// is refused and, when the user asked for it, handed to `open_external` (the system browser);
// frames inside our pages may load what they need.
class NavigationGuard {
 public:
  NavigationGuard(const Window& window, std::vector<std::string> allowed_origins,
                  std::function<void(const std::string& uri)> open_external);
  NavigationGuard(const NavigationGuard&) = delete;
  NavigationGuard& operator=(const NavigationGuard&) = delete;
  ~NavigationGuard();

  void release();

 private:
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer self);
  void decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  void leave_for(const std::string& uri);

  std::vector<std::string> allowed_;
  std::function<void(const std::string&)> open_external_;
  bool released_ = false;
  std::vector<std::pair<Ref<WebKitPolicyDecision>, WebKitPolicyDecisionType>> held_;
  SignalConnection decide_policy_;
  SignalConnection load_failed_;
};

}  // namespace hourloom::shell::platform
