#pragma once

#include <webkit2/webkit2.h>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_protocol.hpp"
#include "command_table.hpp"
#include "gobject.hpp"

namespace hourloom::shell::platform {

class CredentialService;
class TaskPool;
class Window;

struct BridgeOptions {
  std::string object_name;                    // the page's global, e.g. "__APP__"
  std::string channel;                        // prefix of the DOM events between the two worlds
  std::string world;                          // name of the isolated script world
  std::string handler;                        // name of the script message handler in that world
  std::vector<std::string> allowed_origins;   // pages that get the bridge
  std::vector<std::string> credential_names;  // items the page may reach
};

// The page's way to the shell. A script in the page's own world defines the bridge object and
// talks, through DOM events, to a relay in an isolated world that alone can post to the
// message handler. Both scripts go only into the top frame of allowed origins, and every
// message is checked against the view's current address before it is parsed.
class Bridge {
 public:
  using CredentialChanged =
      std::function<void(const std::string& name, const std::optional<std::string>& value)>;

  Bridge(Window& window, const CommandTable& commands, TaskPool& pool,
         CredentialService& credentials, BridgeOptions options);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;
  ~Bridge();

  // Installs (or replaces) the page script with `config`; pages loaded from now on see it.
  void publish(const boost::json::object& config);

  // Hands an event to the listeners of the current page. `delivered`, when given, learns on
  // the main thread whether a listener of the page took it (false: no page, or none listens).
  void emit(std::string_view event, const boost::json::value& payload,
            std::function<void(bool delivered)> delivered = {});

  // Told when the page adds a listener for an event, on the main thread.
  void on_listen(std::function<void(const std::string& event)> callback) {
    listen_ = std::move(callback);
  }

  // Told after each successful credential write or removal, on the main thread.
  void on_credential_changed(CredentialChanged callback) {
    credential_changed_ = std::move(callback);
  }

  // Told after the page set the window's theme.
  void on_theme_changed(std::function<void(std::optional<Theme>)> callback) {
    theme_changed_ = std::move(callback);
  }

 private:
  static void on_message(WebKitUserContentManager*, JSCValue* message,
                         WebKitScriptMessageReply* reply, gpointer self);
  void handle(const std::string& text, CommandReply reply);
  void handle_credential(const CredentialRequest& request, const CommandReply& reply);

  Window& window_;
  const CommandTable& commands_;
  TaskPool& pool_;
  CredentialService& credentials_;
  BridgeOptions options_;
  Ref<WebKitUserContentManager> content_;
  struct ScriptUnref {
    void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
  };
  std::unique_ptr<WebKitUserScript, ScriptUnref> page_script_;
  SignalConnection message_;
  CredentialChanged credential_changed_;
  std::function<void(std::optional<Theme>)> theme_changed_;
  std::function<void(const std::string&)> listen_;
  // Answers of the credential store arrive later; they find the bridge through this.
  std::shared_ptr<Bridge*> self_ = std::make_shared<Bridge*>(this);
};

}  // namespace hourloom::shell::platform
