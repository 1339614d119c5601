#pragma once

#include <mutex>
#include <optional>

#include "platform/commands.hpp"
#include "unique_fd.hpp"

namespace hourloom::shell {

// The loopback listener of a social sign-in, shared by the commands that start and await it.
// The lock is held only to put a listener in or take it out.
struct OAuthState {
  std::mutex mutex;
  std::optional<UniqueFd> listener;
};

// Registers the program's commands: open_url, start_oauth_server, wait_for_oauth_callback and
// open_oauth_webview, with their argument specifications.
void register_commands(platform::CommandTable& table, OAuthState& oauth);

}  // namespace hourloom::shell
