/*
 * Builds a fixed 500 by 700 window on an isolated view, loads the provider's address and asks
 * decide about each navigation through a NavigationWatch. The first address matching the redirect
 * prefix sets redirected_, is reported, and a close is posted to the main loop through a weak
 * pointer to self_, so it is skipped if the object is destroyed first. Every later navigation is
 * cancelled. When the platform window is destroyed, the watch is dropped and gone receives whether
 * a redirect came first.
 */
#include "signin_window.hpp"

#include "platform/main_thread.hpp"
#include "web_address.hpp"

namespace hourloom::shell {

using Decision = platform::NavigationWatch::Decision;

SignInWindow::SignInWindow(platform::Application& app, const SignInWindowRequest& request,
                           Events events)
    : redirect_prefix_(request.redirect_prefix), events_(std::move(events)) {
  platform::WindowConfig config;
  config.label = request.label;
  config.title = request.title;
  config.width = 500;
  config.height = 700;
  window_ = std::make_unique<platform::Window>(app, config, platform::kIsolatedView);
  watch_ = std::make_unique<platform::NavigationWatch>(
      *window_, [this](const std::string& uri) { return decide(uri); });
  window_->on_destroyed([this] {
    watch_.reset();
    if (auto gone = std::move(events_.gone)) gone(redirected_);  // may delete `this`
  });
  window_->load(request.url);
}

// The watch is reset before the window it observes, so it never outlives it.
SignInWindow::~SignInWindow() {
  watch_.reset();
  window_.reset();
}

Decision SignInWindow::decide(const std::string& uri) {
  if (redirected_) return Decision::kCancel;  // closing: nothing loads any more
  // A non-matching address loads normally, so the provider's own pages keep working.
  if (!redirect_matches(uri, redirect_prefix_)) return Decision::kAllow;
  redirected_ = true;
  if (events_.redirected) events_.redirected(uri);
  // Not from inside WebKit's decision: the event loop closes it once the handler has returned.
  platform::post_to_main([self = std::weak_ptr<SignInWindow*>(self_)] {
    if (auto window = self.lock()) (*window)->window_->close();
  });
  return Decision::kCancel;
}

}  // namespace hourloom::shell
