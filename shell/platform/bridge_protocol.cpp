/*
 * Validates the page's JSON messages into typed bridge requests and builds the JavaScript that
 * carries them between the page and the shell. parse_bridge_message dispatches on the "op" field
 * to small parsers that check each field and return either a request or the text to reject with.
 * The origin helpers normalize addresses so that an allowed-origin list can be compared by exact
 * string equality, and derive the port-less pattern that user scripts are matched by. The script
 * builders splice JSON-escaped literals into fixed templates; the page and relay scripts must be
 * built with the same channel to hear each other.
 */
#include "bridge_protocol.hpp"

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>
#include <cctype>

namespace hourloom::shell::platform {
namespace {

// A refusal carries no request; callers read the error text only when the request is empty.
ParsedMessage refuse(std::string text) {
  return {std::nullopt, std::move(text)};
}

// An absent or null "args" becomes an empty object, so a command whose arguments are all optional
// can be called as invoke("name"). The command pointer kept in the request points into the table,
// which must outlive the request.
ParsedMessage parse_invoke(const boost::json::object& message, const CommandTable& commands) {
  const boost::json::value* cmd = message.if_contains("cmd");
  if (!cmd || !cmd->is_string()) return refuse("The command name must be a string");
  std::string_view name = cmd->get_string();
  const Command* command = commands.find(name);
  if (!command) return refuse("Unknown command: " + std::string(name));

  boost::json::object args;
  if (const boost::json::value* given = message.if_contains("args"); given && !given->is_null()) {
    if (!given->is_object())
      return refuse("Command " + command->name + ": the arguments must be an object");
    args = given->get_object();
  }
  // Both the type checks and the command's own check run before the request exists, so a handler
  // only sees arguments that passed them.
  if (std::string problem = check_arguments(*command, args); !problem.empty())
    return refuse(std::move(problem));
  return {InvokeRequest{command, std::move(args)}, {}};
}

// The name must match one of `names` exactly, case included; only kSet reads "value", so a stray
// value on get or delete is ignored.
ParsedMessage parse_credential(const boost::json::object& message, CredentialRequest::Op op,
                               const std::vector<std::string>& names) {
  const boost::json::value* name = message.if_contains("name");
  if (!name || !name->is_string()) return refuse("The credential name must be a string");
  std::string text(name->get_string());
  if (std::find(names.begin(), names.end(), text) == names.end())
    return refuse("Unknown credential: " + text);

  CredentialRequest request{op, std::move(text), {}};
  if (op == CredentialRequest::Op::kSet) {
    const boost::json::value* value = message.if_contains("value");
    if (!value || !value->is_string()) return refuse("The credential value must be a string");
    request.value = std::string(value->get_string());
  }
  return {std::move(request), {}};
}

}  // namespace

ParsedMessage parse_bridge_message(std::string_view text, const CommandTable& commands,
                                   const std::vector<std::string>& credential_names) {
  // The error_code overload keeps malformed text from throwing; a well-formed but non-object top
  // level, such as an array, is refused the same way.
  boost::system::error_code error;
  boost::json::value parsed = boost::json::parse(text, error);
  if (error || !parsed.is_object()) return refuse("Malformed bridge message");
  const boost::json::object& message = parsed.get_object();
  const boost::json::value* op = message.if_contains("op");
  if (!op || !op->is_string()) return refuse("Malformed bridge message: no operation");
  std::string_view name = op->get_string();

  if (name == "invoke") return parse_invoke(message, commands);
  if (name == "setFullscreen") {
    const boost::json::value* on = message.if_contains("on");
    if (!on || !on->is_bool()) return refuse("setFullscreen expects a boolean");
    return {FullscreenRequest{on->get_bool()}, {}};
  }
  if (name == "setTheme") {
    const boost::json::value* theme = message.if_contains("theme");
    // A missing "theme" and an explicit null both mean following the system; any other string,
    // such as "Dark", is refused.
    if (!theme || theme->is_null()) return {ThemeRequest{}, {}};
    if (theme->is_string() && theme->get_string() == "light")
      return {ThemeRequest{Theme::kLight}, {}};
    if (theme->is_string() && theme->get_string() == "dark")
      return {ThemeRequest{Theme::kDark}, {}};
    return refuse("setTheme expects \"light\", \"dark\" or null");
  }
  if (name == "listen") {
    const boost::json::value* event = message.if_contains("event");
    if (!event || !event->is_string()) return refuse("listen expects an event name");
    return {ListenRequest{std::string(event->get_string())}, {}};
  }
  if (name == "credentials.get")
    return parse_credential(message, CredentialRequest::Op::kGet, credential_names);
  if (name == "credentials.set")
    return parse_credential(message, CredentialRequest::Op::kSet, credential_names);
  if (name == "credentials.delete")
    return parse_credential(message, CredentialRequest::Op::kDelete, credential_names);
  return refuse("Unknown bridge operation: " + std::string(name));
}

std::string uri_origin(std::string_view uri) {
  std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(uri.substr(0, colon));
  for (char& c : scheme) {
    // Scheme characters must be letters, digits, '+', '-' or '.', with a letter first; anything
    // else yields an empty origin.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  std::string_view rest = uri.substr(colon + 1);
  // Addresses without "//", such as "about:blank", have no authority and give an empty origin,
  // which origin_allowed never accepts.
  if (rest.substr(0, 2) != "//") return {};
  rest.remove_prefix(2);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  if (authority.empty()) return {};

  std::string host(authority);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if ((scheme == "http" && host.ends_with(":80")) || (scheme == "https" && host.ends_with(":443")))
    host.erase(host.rfind(':'));
  return scheme + "://" + host;
}

// The list is not normalized here, so an entry matches only if it is already lower case, without
// path and without a default port.
bool origin_allowed(std::string_view uri, const std::vector<std::string>& origins) {
  std::string origin = uri_origin(uri);
  return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
}

std::string script_pattern(std::string_view origin) {
  std::size_t host = origin.find("://");
  host = host == std::string_view::npos ? 0 : host + 3;
  std::size_t colon = origin.rfind(':');
  bool has_port = colon != std::string_view::npos && colon > host &&
                  origin.find(']', colon) == std::string_view::npos;
  return std::string(has_port ? origin.substr(0, colon) : origin) + "/*";
}

// Serializing a boost::json::string yields a quoted, escaped literal: the text a"b becomes "a\"b".
std::string js_string(std::string_view text) {
  return boost::json::serialize(boost::json::string(text));
}

std::string page_world_script(std::string_view object_name, std::string_view channel,
                              const boost::json::object& config) {
  // The own-property guard makes a second run in the same page do nothing, and defineProperty's
  // defaults leave the frozen bridge neither writable nor configurable.
  std::string script = R"JS((() => {
  "use strict";
  const NAME = @NAME@;
  const CHANNEL = @CHANNEL@;
  if (Object.prototype.hasOwnProperty.call(window, NAME)) return;
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;

  const deepFreeze = (value) => {
    if (value && typeof value === "object") {
      Object.values(value).forEach(deepFreeze);
      Object.freeze(value);
    }
    return value;
  };

  const send = (message) =>
    new Promise((resolve, reject) => {
      let detail;
      const id = nextId++;
      try {
        detail = JSON.stringify({ id, message });
      } catch (error) {
        reject(String(error && error.message ? error.message : error));
        return;
      }
      pending.set(id, { resolve, reject });
      document.dispatchEvent(new CustomEvent(CHANNEL + ":request", { detail }));
    });

  // Messages from the relay: JSON text in the event's detail; anything else is ignored.
  const on = (kind, handle) =>
    document.addEventListener(CHANNEL + ":" + kind, (event) => {
      let data;
      try {
        data = JSON.parse(event.detail);
      } catch {
        return;
      }
      if (data && typeof data === "object") handle(data, event);
    });

  on("response", (answer) => {
    const call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if (answer.ok) call.resolve(answer.value);
    else call.reject(String(answer.error));
  });

  // A handled event is marked so: the shell keeps what no page has taken yet.
  on("event", (message, event) => {
    const handlers = listeners.get(message.event);
    if (!handlers || handlers.size === 0) return;
    event.preventDefault();
    for (const handler of [...handlers]) {
      try {
        handler({ event: message.event, payload: message.payload });
      } catch (error) {
        console.error(error);
      }
    }
  });

  const bridge = {
    invoke(cmd, args) {
      return send({ op: "invoke", cmd, args: args === undefined ? null : args });
    },
    listen(event, handler) {
      if (typeof event !== "string" || typeof handler !== "function")
        return Promise.reject("listen expects an event name and a handler");
      const entry = (e) => handler(e);
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(entry);
      // The shell hands over events that waited for a listener.
      send({ op: "listen", event }).catch(() => {});
      return Promise.resolve(() => {
        const handlers = listeners.get(event);
        if (!handlers) return;
        handlers.delete(entry);
        if (handlers.size === 0) listeners.delete(event);
      });
    },
    window: {
      setFullscreen: (on) => send({ op: "setFullscreen", on }),
      setTheme: (theme) => send({ op: "setTheme", theme: theme === undefined ? null : theme }),
    },
    credentials: {
      get: (name) => send({ op: "credentials.get", name }),
      set: (name, value) => send({ op: "credentials.set", name, value }),
      delete: (name) => send({ op: "credentials.delete", name }),
    },
    config: deepFreeze(@CONFIG@),
  };
  Object.defineProperty(window, NAME, { value: deepFreeze(bridge), enumerable: false });
})();
)JS";
  // Each marker occurs once in the template; the config goes in as raw JSON, which is also a valid
  // JavaScript expression, while name and channel go in as quoted string literals.
  auto replace = [&script](std::string_view marker, const std::string& with) {
    script.replace(script.find(marker), marker.size(), with);
  };
  replace("@NAME@", js_string(object_name));
  replace("@CHANNEL@", js_string(channel));
  replace("@CONFIG@", boost::json::serialize(config));
  return script;
}

std::string relay_world_script(std::string_view channel, std::string_view handler_name) {
  // Only this world holds the message handler; it forwards just the inner message as JSON text and
  // spreads the handler's reply into a response tagged with the page's id, turning a failed
  // postMessage into ok false with the error text.
  std::string script = R"JS((() => {
  "use strict";
  const CHANNEL = @CHANNEL@;
  const handler = window.webkit.messageHandlers[@HANDLER@];
  const answer = (id, reply) =>
    document.dispatchEvent(
      new CustomEvent(CHANNEL + ":response", { detail: JSON.stringify({ id, ...reply }) }),
    );

  document.addEventListener(CHANNEL + ":request", (event) => {
    let request;
    try {
      request = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (!request || typeof request.id !== "number") return;
    handler
      .postMessage(JSON.stringify(request.message))
      .then((reply) => answer(request.id, JSON.parse(reply)))
      .catch((error) => answer(request.id, { ok: false, error: String(error && error.message ? error.message : error) }));
  });

  // True when a listener of the page took the event.
  globalThis.__hourloomEmit = (detail) =>
    !document.dispatchEvent(new CustomEvent(CHANNEL + ":event", { detail, cancelable: true }));
})();
)JS";
  // 9 is the length of both "@CHANNEL@" and "@HANDLER@".
  script.replace(script.find("@CHANNEL@"), 9, js_string(channel));
  script.replace(script.find("@HANDLER@"), 9, js_string(handler_name));
  return script;
}

// The message is serialized and then quoted again, because the relay passes it on as the event's
// detail text, which the page script reads with JSON.parse. Before the relay has run,
// __hourloomEmit is undefined and the expression is false, as if no listener took the event.
std::string emit_script(std::string_view event, const boost::json::value& payload) {
  boost::json::object message{{"event", event}, {"payload", payload}};
  return "globalThis.__hourloomEmit ? globalThis.__hourloomEmit(" +
         js_string(boost::json::serialize(message)) + ") : false;";
}

}  // namespace hourloom::shell::platform
