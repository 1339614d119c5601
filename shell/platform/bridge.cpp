/*
 * Connects a WebKit view's page to native commands over script messages. The constructor registers
 * a reply-capable message handler in a named world and injects a relay script into the top frames
 * of allowed origins. publish keeps a second script, in the page's own world, that carries a
 * config object. on_message checks the page's URI and the message type; handle then parses the
 * message and dispatches it by request kind to commands, fullscreen, listen, theme or credential
 * operations. Every request is answered through a CommandReply that returns a JSON envelope on the
 * main thread. emit runs a script in the relay world and can report whether the page took the
 * event.
 */
#include "bridge.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "bridge_protocol.hpp"
#include "compat.hpp"
#include "credential_store.hpp"
#include "main_thread.hpp"
#include "native_window.hpp"
#include "task_pool.hpp"

namespace hourloom::shell::platform {
namespace {

// This deleter lets a shared_ptr hold a reply reference and release it when the last copy of the
// answer callback goes.
struct ReplyUnref {
  void operator()(WebKitScriptMessageReply* reply) const {
    webkit_script_message_reply_unref(reply);
  }
};

// Builds the null-terminated pattern array that WebKit takes; the pointers point into `storage`,
// so they are valid only while `storage` is alive and unchanged.
std::vector<const char*> allow_list(const std::vector<std::string>& origins,
                                    std::vector<std::string>& storage) {
  storage.clear();
  for (const std::string& origin : origins) storage.push_back(script_pattern(origin));
  std::vector<const char*> list;
  for (const std::string& pattern : storage) list.push_back(pattern.c_str());
  list.push_back(nullptr);
  return list;
}

// A script for the top frame of pages of `origins` only, run before the page's own scripts.
WebKitUserScript* top_frame_script(const std::string& source, const char* world,
                                   const std::vector<std::string>& origins) {
  std::vector<std::string> storage;
  std::vector<const char*> allowed = allow_list(origins, storage);
  // With no world, the script runs in the page's main world; publish uses this form for the
  // page-facing object.
  if (!world) {
    return webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed.data(),
                                  nullptr);
  }
  return webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                          allowed.data(), nullptr);
}

}  // namespace

Bridge::Bridge(Window& window, const CommandTable& commands, TaskPool& pool,
               CredentialService& credentials, BridgeOptions options)
    : window_(window),
      commands_(commands),
      pool_(pool),
      credentials_(credentials),
      options_(std::move(options)),
      content_(Ref<WebKitUserContentManager>::share(
          webkit_web_view_get_user_content_manager(native_view(window)))) {
  // The handler name is also the detail of the signal connected below, and the world is the one
  // the relay script is injected into.
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_.get(), options_.handler.c_str(), options_.world.c_str());
  message_ = SignalConnection(content_.get(),
                              ("script-message-with-reply-received::" + options_.handler).c_str(),
                              G_CALLBACK(&Bridge::on_message), this);
  std::unique_ptr<WebKitUserScript, ScriptUnref> relay(
      top_frame_script(relay_world_script(options_.channel, options_.handler),
                       options_.world.c_str(), options_.allowed_origins));
  webkit_user_content_manager_add_script(content_.get(), relay.get());
}

Bridge::~Bridge() {
  // Disconnecting first keeps a message that arrives during teardown from reaching a Bridge that
  // is half destroyed.
  message_.disconnect();
  compat::unregister_message_handler(content_.get(), options_.handler.c_str(),
                                     options_.world.c_str());
  webkit_user_content_manager_remove_all_scripts(content_.get());
}

void Bridge::publish(const boost::json::object& config) {
  // Only one page script is kept: the previous config's script is removed before the new one is
  // added.
  if (page_script_) webkit_user_content_manager_remove_script(content_.get(), page_script_.get());
  page_script_.reset(
      top_frame_script(page_world_script(options_.object_name, options_.channel, config), nullptr,
                       options_.allowed_origins));
  webkit_user_content_manager_add_script(content_.get(), page_script_.get());
}

void Bridge::emit(std::string_view event, const boost::json::value& payload,
                  std::function<void(bool)> delivered) {
  using Delivered = std::function<void(bool)>;
  std::string script = emit_script(event, payload);
  GAsyncReadyCallback done = nullptr;
  Delivered* slot = nullptr;
  if (delivered) {
    // Ownership of the callback travels through the C user_data pointer and is taken back by the
    // unique_ptr in done.
    slot = std::make_unique<Delivered>(std::move(delivered)).release();  // the callback owns it
    done = [](GObject* view, GAsyncResult* result, gpointer data) {
      std::unique_ptr<Delivered> callback(static_cast<Delivered*>(data));
      JSCValue* value =
          webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
      // Only a JavaScript true counts as delivered; an evaluation error (null value), a
      // non-boolean value or false all give false.
      bool taken = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
      if (value) g_object_unref(value);
      (*callback)(taken);
    };
  }
  webkit_web_view_evaluate_javascript(native_view(window_), script.c_str(),
                                      static_cast<gssize>(script.size()), options_.world.c_str(),
                                      nullptr, nullptr, done, slot);
}

void Bridge::on_message(WebKitUserContentManager*, JSCValue* message,
                        WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<Bridge*>(data);
  // The answer may come later and from another thread: keep what it needs alive.
  std::shared_ptr<WebKitScriptMessageReply> held(webkit_script_message_reply_ref(reply),
                                                 ReplyUnref());
  Ref<JSCContext> context = Ref<JSCContext>::share(jsc_value_get_context(message));
  CommandReply answer([held, context](bool ok, std::string payload) {
    // Whichever thread settles the reply, the envelope is built and returned on the main thread. A
    // success payload is JSON text and is parsed into "value"; a failure payload is a plain
    // message and goes into "error".
    post_to_main([held, context, ok, payload = std::move(payload)] {
      boost::json::object envelope{{"ok", ok}};
      if (ok)
        envelope["value"] = boost::json::parse(payload);
      else
        envelope["error"] = payload;
      std::string text = boost::json::serialize(envelope);
      Ref<JSCValue> value = Ref<JSCValue>::adopt(jsc_value_new_string(context.get(), text.c_str()));
      webkit_script_message_reply_return_value(held.get(), value.get());
    });
  });

  const char* uri = webkit_web_view_get_uri(native_view(self->window_));
  // The view's current URI is checked before the message is read, and a view with no URI is
  // refused.
  if (!uri || !origin_allowed(uri, self->options_.allowed_origins)) {
    answer.reject("Refused: this page may not use the bridge");
    return;
  }
  if (!jsc_value_is_string(message)) {
    answer.reject("Malformed bridge message");
    return;
  }
  OwnedChars text(jsc_value_to_string(message));
  self->handle(text.get(), std::move(answer));
}

void Bridge::handle(const std::string& text, CommandReply reply) {
  ParsedMessage parsed = parse_bridge_message(text, commands_, options_.credential_names);
  // When parsing fails, request is empty and error holds the text that is sent back as the
  // rejection.
  if (!parsed.request) {
    reply.reject(parsed.error);
    return;
  }
  std::visit(
      [&](auto& request) {
        using T = std::decay_t<decltype(request)>;
        if constexpr (std::is_same_v<T, InvokeRequest>) {
          const Command* command = request.command;
          // run holds copies of the reply and the arguments, so it can outlive this call when
          // queued on the pool; a thrown exception becomes a rejection carrying its message.
          auto run = [command, args = std::move(request.args), reply]() {
            try {
              command->handler(args, reply);
            } catch (const std::exception& e) {
              reply.reject(e.what());
            }
          };
          // Pool commands run off the main thread; all others run synchronously, before handle
          // returns.
          if (command->run_on == RunOn::kTaskPool)
            pool_.post(std::move(run));
          else
            run();
        } else if constexpr (std::is_same_v<T, FullscreenRequest>) {
          window_.set_fullscreen(request.on);
          reply.resolve(nullptr);
        } else if constexpr (std::is_same_v<T, ListenRequest>) {
          // The reply goes out before listen_ runs, and the request succeeds even when no listener
          // is set.
          reply.resolve(nullptr);
          if (listen_) listen_(request.event);
        } else if constexpr (std::is_same_v<T, ThemeRequest>) {
          window_.set_theme(request.theme);
          if (theme_changed_) theme_changed_(request.theme);
          reply.resolve(nullptr);
        } else {
          // Every other alternative of the request variant is handed to handle_credential.
          handle_credential(request, reply);
        }
      },
      *parsed.request);
}

void Bridge::handle_credential(const CredentialRequest& request, const CommandReply& reply) {
  // A credential callback may finish after this Bridge is destroyed; with only a weak pointer to
  // self_, credential_changed_ is then skipped.
  std::weak_ptr<Bridge*> self = self_;
  auto changed = [self](const std::string& name, const std::optional<std::string>& value) {
    if (auto bridge = self.lock(); bridge && (*bridge)->credential_changed_)
      (*bridge)->credential_changed_(name, value);
  };
  switch (request.op) {
    case CredentialRequest::Op::kGet:
      // A read ends one of three ways: an error string rejects, a value resolves as a JSON string,
      // and no value resolves null.
      credentials_.read(request.name, [reply](std::optional<std::string> value, std::string error) {
        if (!error.empty())
          reply.reject("Failed to read the credential store: " + error);
        else if (value)
          reply.resolve(boost::json::string(*value));
        else
          reply.resolve(nullptr);
      });
      return;
    case CredentialRequest::Op::kSet:
      credentials_.write(
          request.name, request.value,
          [reply, changed, name = request.name, value = request.value](std::string error) {
            if (!error.empty()) {
              reply.reject("Failed to store the credential: " + error);
              return;
            }
            // Listeners hear of a change only after a successful write, and before the reply
            // resolves.
            changed(name, value);
            reply.resolve(nullptr);
          });
      return;
    case CredentialRequest::Op::kDelete:
      credentials_.erase(request.name, [reply, changed, name = request.name](std::string error) {
        if (!error.empty()) {
          reply.reject("Failed to remove the credential: " + error);
          return;
        }
        // A deletion is reported as the name with no value.
        changed(name, std::nullopt);
        reply.resolve(nullptr);
      });
      return;
  }
}

}  // namespace hourloom::shell::platform
