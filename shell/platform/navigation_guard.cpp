/*
 * Enforces NavigationGuard's policy through the view's decide-policy and load-failed signals.
 * Before release(), navigation-action decisions are kept in held_ with a reference of their own
 * and left pending; release() ignores all but the last and decides that one. decide() refuses new
 * windows, and top-level responses from origins not allowed, handing their http(s) addresses to
 * open_external. Everything else it uses. on_load_failed swallows failed loads outside the allowed
 * origins so that WebKit's error page does not replace ours.
 */
#include "navigation_guard.hpp"

#include "bridge_protocol.hpp"
#include "compat.hpp"
#include "native_window.hpp"

namespace hourloom::shell::platform {
namespace {

// Only http and https are handed outward; other schemes are refused without opening anything.
bool is_web_address(const std::string& uri) {
  return uri.starts_with("http://") || uri.starts_with("https://");
}

}  // namespace

NavigationGuard::NavigationGuard(const Window& window, std::vector<std::string> allowed_origins,
                                 std::function<void(const std::string& uri)> open_external)
    : allowed_(std::move(allowed_origins)),
      open_external_(std::move(open_external)),
      decide_policy_(native_view(window), "decide-policy",
                     G_CALLBACK(&NavigationGuard::on_decide_policy), this),
      load_failed_(native_view(window), "load-failed", G_CALLBACK(&NavigationGuard::on_load_failed),
                   this) {}

NavigationGuard::~NavigationGuard() {
  // Disconnecting first means no new decisions arrive while each held one is ignored rather than
  // left pending.
  decide_policy_.disconnect();
  load_failed_.disconnect();
  for (auto& [decision, type] : held_) webkit_policy_decision_ignore(decision.get());
}

void NavigationGuard::release() {
  if (released_) return;
  released_ = true;
  // Nothing has loaded yet, so every held decision is for the main frame: the latest
  // navigation supersedes the earlier ones (WebDriver's load after our start page, say).
  auto held = std::move(held_);
  // With three held navigations, the first two are ignored and only the third is decided.
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (i + 1 < held.size())
      webkit_policy_decision_ignore(held[i].first.get());
    else
      decide(held[i].first.get(), held[i].second);
  }
}

gboolean NavigationGuard::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<NavigationGuard*>(data);
  // Responses and new-window requests are decided at once, even before release.
  if (!self->released_ && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    self->held_.emplace_back(Ref<WebKitPolicyDecision>::share(decision), type);
    // TRUE tells WebKit the decision is handled here; the held reference keeps it alive until
    // release() or the destructor answers it.
    return TRUE;
  }
  self->decide(decision, type);
  return TRUE;
}

void NavigationGuard::decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      // No second windows from the page: a link that wants one opens in the browser.
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // A new window requested without a user gesture, such as one a script opened on its own, is
      // refused without opening anything.
      if (webkit_navigation_action_is_user_gesture(action)) leave_for(uri);
      webkit_policy_decision_ignore(decision);
      return;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      // Responses for subframes are always used, whatever their origin.
      if (compat::is_main_frame_response(response)) {
        std::string uri =
            webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
        if (!origin_allowed(uri, allowed_)) {
          leave_for(uri);
          webkit_policy_decision_ignore(decision);
          return;
        }
      }
      webkit_policy_decision_use(decision);
      return;
    }
    default:
      webkit_policy_decision_use(decision);
      return;
  }
}

// A failed top-level load of an outside address would replace our page with WebKit's error
// page; keep our page and let the browser try instead.
gboolean NavigationGuard::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                         gpointer data) {
  auto* self = static_cast<NavigationGuard*>(data);
  // FALSE lets WebKit's own handling run for failures on our origins.
  if (origin_allowed(uri, self->allowed_)) return FALSE;
  // This error usually follows a response decide() ignored, which already called leave_for, so
  // skipping it avoids opening the address twice.
  if (!g_error_matches(error, WEBKIT_POLICY_ERROR,
                       WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    self->leave_for(uri);
  return TRUE;
}

void NavigationGuard::leave_for(const std::string& uri) {
  // With no open_external, outside addresses are simply dropped.
  if (is_web_address(uri) && open_external_) open_external_(uri);
}

}  // namespace hourloom::shell::platform
