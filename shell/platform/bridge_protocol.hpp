#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_table.hpp"

// What the page may ask of the shell through the bridge, and how a message is checked before
// anything runs. Pure functions: no GTK here.
namespace hourloom::shell::platform {

enum class Theme { kLight, kDark };

struct InvokeRequest {
  const Command* command = nullptr;
  boost::json::object args;
};
struct FullscreenRequest {
  bool on = false;
};
struct ThemeRequest {
  std::optional<Theme> theme;  // none: follow the system
};
// The page added a listener for `event`.
struct ListenRequest {
  std::string event;
};
struct CredentialRequest {
  enum class Op { kGet, kSet, kDelete } op = Op::kGet;
  std::string name;
  std::string value;  // kSet only
};

using BridgeRequest =
    std::variant<InvokeRequest, FullscreenRequest, ThemeRequest, ListenRequest, CredentialRequest>;

struct ParsedMessage {
  std::optional<BridgeRequest> request;
  std::string error;  // set when request is empty
};

// Parses one message of the page-side script (JSON text with an "op" field) and checks it
// against the command table and the credential names the page may reach.
ParsedMessage parse_bridge_message(std::string_view text, const CommandTable& commands,
                                   const std::vector<std::string>& credential_names);

// "scheme://host[:port]" of an absolute address, lower case, default ports dropped; empty
// when the address has no authority.
std::string uri_origin(std::string_view uri);

bool origin_allowed(std::string_view uri, const std::vector<std::string>& origins);

// The user-script match pattern for pages of `origin`. WebKit's patterns take no port, so
// "http://localhost:3002" becomes "http://localhost/*"; messages are still checked against the
// whole origin, port included, before anything runs.
std::string script_pattern(std::string_view origin);

// A JavaScript string literal for `text` (JSON's escaping, which JavaScript reads as well).
std::string js_string(std::string_view text);

// The script put into the page's own world: it defines the bridge object `object_name` with
// `config` and talks to the relay through DOM events named after `channel`.
std::string page_world_script(std::string_view object_name, std::string_view channel,
                              const boost::json::object& config);

// The script of the isolated world: it relays the page's requests to the message handler
// `handler_name` and hands answers and events back.
std::string relay_world_script(std::string_view channel, std::string_view handler_name);

// Evaluated in the isolated world to hand an event to the page; its value is true when a
// listener of the page took it.
std::string emit_script(std::string_view event, const boost::json::value& payload);

}  // namespace hourloom::shell::platform
