/*
 * Registers the shell's four commands in a CommandTable, each with its argument types, the thread
 * it runs on and a handler that answers through a CommandReply. The services are moved into one
 * shared_ptr that every handler captures, so they live as long as the table keeps the handlers.
 * Validation steps run in sequence, and the first non-empty error text rejects the command; an
 * empty string all the way through means success.
 */
#include "app_commands.hpp"

#include <boost/json/object.hpp>
#include <memory>
#include <variant>

#include "web_address.hpp"

namespace hourloom::shell {
namespace {

namespace json = boost::json;
using platform::ArgType;
using platform::Command;
using platform::CommandReply;
using platform::RunOn;

// Reads a string argument; boost::json's at and as_string throw when it is absent or not a string.
std::string text_arg(const json::object& args, const char* name) {
  return std::string(args.at(name).as_string());
}

// Resolves with the code and redirect_uri of a caught callback; otherwise rejects with the failure
// text the result holds.
void answer(const CommandReply& reply, const WaitResult& result) {
  if (const auto* found = std::get_if<OAuthCallbackResult>(&result))
    reply.resolve(json::object{{"code", found->code}, {"redirect_uri", found->redirect_uri}});
  else
    reply.reject(std::get<std::string>(result));
}

}  // namespace

std::string WindowLabels::claim(const std::string& label) {
  // insert reports false for a label already in the set, so a second claim is refused and leaves
  // the set unchanged; an empty return means the label is now taken.
  if (!open_.insert(label).second) return "A window labelled \"" + label + "\" is already open";
  return {};
}

void register_app_commands(platform::CommandTable& table, AppCommandServices services) {
  auto shared = std::make_shared<AppCommandServices>(std::move(services));

  table.add(Command{"open_url",
                    {{"url", ArgType::kString}},
                    RunOn::kMainThread,
                    [shared](const json::object& args, const CommandReply& reply) {
                      const std::string url = text_arg(args, "url");
                      std::string error = browser_address_problem(url);
                      // The browser is opened only after both address checks pass.
                      if (error.empty()) error = missing_client_id_problem(url);
                      if (error.empty()) error = shared->open_in_browser(url);
                      if (error.empty())
                        reply.resolve(nullptr);
                      else
                        reply.reject(std::move(error));
                    }});

  table.add(Command{"start_oauth_server",
                    {},
                    RunOn::kMainThread,
                    [shared](const json::object&, const CommandReply& reply) {
                      auto started = shared->oauth.start();
                      if (const auto* port = std::get_if<std::uint16_t>(&started))
                        reply.resolve(*port);
                      else
                        reply.reject(std::get<std::string>(started));
                    }});

  table.add(Command{"wait_for_oauth_callback",
                    {{"state", ArgType::kString}},
                    RunOn::kTaskPool,
                    [shared](const json::object& args, const CommandReply& reply) {
                      // begin_wait can refuse up front, which is answered at once; otherwise it
                      // yields a callable that blocks until the callback arrives.
                      auto wait = shared->oauth.begin_wait(text_arg(args, "state"));
                      if (const auto* failure = std::get_if<std::string>(&wait)) {
                        reply.reject(*failure);
                        return;
                      }
                      // The blocking wait is moved onto run_blocking so it does not hold a
                      // task-pool thread; any exception it throws becomes a rejection instead of
                      // escaping that thread.
                      shared->run_blocking([wait = std::get<0>(std::move(wait)), reply] {
                        try {
                          answer(reply, wait());
                        } catch (const std::exception& e) {
                          reply.reject(e.what());
                        }
                      });
                    }});

  table.add(Command{"open_oauth_webview",
                    {{"url", ArgType::kString},
                     {"redirectPrefix", ArgType::kString},
                     {"label", ArgType::kString},
                     {"title", ArgType::kString}},
                    RunOn::kMainThread,  // it makes a window: GTK's thread
                    [shared](const json::object& args, const CommandReply& reply) {
                      SignInWindowRequest request{text_arg(args, "url"),
                                                  text_arg(args, "redirectPrefix"),
                                                  text_arg(args, "label"), text_arg(args, "title")};
                      std::string error = absolute_url_problem(request.url);
                      if (error.empty()) error = missing_client_id_problem(request.url);
                      if (error.empty()) error = redirect_prefix_problem(request.redirect_prefix);
                      // The label is claimed last, after all address checks, so a refused request
                      // never holds a label.
                      if (error.empty()) error = shared->labels.claim(request.label);
                      if (!error.empty()) return reply.reject(std::move(error));
                      error = shared->open_signin_window(request);
                      if (!error.empty()) {
                        // A window that failed to open gives its label back, so a retry with the
                        // same label is not refused as already open.
                        shared->labels.release(request.label);
                        return reply.reject(std::move(error));
                      }
                      reply.resolve(nullptr);
                    }});
}

}  // namespace hourloom::shell
