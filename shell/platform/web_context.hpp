#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gobject.hpp"

namespace hourloom::shell::platform {

class AssetStore;
class Window;

// A new (floating) view for outside pages, in an ephemeral web context of its own: it sees none
// of the program's cookies, storage or scheme, and whatever it gathers goes with it.
WebKitWebView* new_isolated_view();

struct WebContextOptions {
  std::string scheme;  // serves `assets` at scheme://host/
  std::string host;
  const AssetStore* assets = nullptr;  // none: no scheme (development server)
  std::filesystem::path data_dir;      // local storage and other website data
  std::filesystem::path cache_dir;
  bool automation = false;  // let WebDriver drive the views
  std::string app_name;
  int version_major = 0, version_minor = 0, version_micro = 0;
};

// The web context every view of the program shares: website data, the asset scheme and
// WebDriver's automation hook.
class WebContext {
 public:
  explicit WebContext(WebContextOptions options);
  WebContext(const WebContext&) = delete;
  WebContext& operator=(const WebContext&) = delete;
  ~WebContext();

  WebKitWebContext* native() const { return context_.get(); }
  bool automation() const { return options_.automation; }

  // A new (floating) view of this context with a content manager of its own.
  WebKitWebView* new_view() const;

  // WebDriver asks for a browsing context when a session starts: `provider` answers with the
  // main window (its view was created with is-controlled-by-automation), or none.
  void set_automation_view_provider(std::function<Window*()> provider);

 private:
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                    gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

  WebContextOptions options_;
  Ref<WebKitWebContext> context_;
  std::function<Window*()> view_provider_;
  SignalConnection automation_started_;
  std::vector<SignalConnection> sessions_;
};

}  // namespace hourloom::shell::platform
