/*
 * Registers the sign-in commands with their argument specifications. Each handler rejects every
 * call with a fixed text naming its command, and the shared OAuth state is not used.
 */
#include "commands.hpp"

namespace hourloom::shell {
namespace {

using platform::ArgSpec;
using platform::ArgType;
using platform::Command;
using platform::CommandReply;
using platform::RunOn;

// The handlers arrive with the sign-in work; until then a call is refused plainly.
Command not_yet(std::string name, std::vector<ArgSpec> args, RunOn run_on) {
  // Built once per command and copied into its handler, for example "open_url is not available in
  // this version of Hourloom".
  std::string text = name + " is not available in this version of Hourloom";
  return Command{std::move(name), std::move(args), run_on,
                 [text](const boost::json::object&, CommandReply reply) { reply.reject(text); }};
}

}  // namespace

void register_commands(platform::CommandTable& table, OAuthState& oauth) {
  (void)oauth;
  table.add(not_yet("open_url", {{"url", ArgType::kString}}, RunOn::kMainThread));
  table.add(not_yet("start_oauth_server", {}, RunOn::kMainThread));
  table.add(not_yet("wait_for_oauth_callback", {{"state", ArgType::kString}}, RunOn::kTaskPool));
  table.add(not_yet("open_oauth_webview",
                    {{"url", ArgType::kString},
                     {"redirectPrefix", ArgType::kString},
                     {"label", ArgType::kString},
                     {"title", ArgType::kString}},
                    RunOn::kTaskPool));
}

}  // namespace hourloom::shell
