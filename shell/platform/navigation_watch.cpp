/*
 * Turns WebKit's decide-policy signal on the window's view into calls to the stored callback, with
 * `this` as the signal's user data. Only navigation and new-window decisions reach the callback.
 * The destructor disconnects the signal, so the handler cannot be called after this object is
 * gone.
 */
#include "navigation_watch.hpp"

#include "native_window.hpp"

namespace hourloom::shell::platform {

NavigationWatch::NavigationWatch(const Window& window, Decide decide)
    : decide_(std::move(decide)),
      decide_policy_(native_view(window), "decide-policy",
                     G_CALLBACK(&NavigationWatch::on_decide_policy), this) {}

NavigationWatch::~NavigationWatch() {
  decide_policy_.disconnect();
}

gboolean NavigationWatch::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;  // responses: WebKit's default
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  auto* self = static_cast<NavigationWatch*>(data);
  // A null request URI is passed to the callback as an empty string. For kCancel the decision is
  // ignored and TRUE is returned, so WebKit stops there.
  if (self->decide_(uri ? uri : "") == Decision::kAllow) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace hourloom::shell::platform
