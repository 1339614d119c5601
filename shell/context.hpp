#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app_config.hpp"
#include "platform/asset_store.hpp"
#include "platform/window_config.hpp"

namespace hourloom::shell {

// Everything fixed before the main loop starts: settings, the main window's configuration,
// the embedded pages and the icon.
struct Context {
  LaunchOptions launch;
  Settings settings;
  platform::WindowConfig main_window;
  std::unique_ptr<platform::AssetStore> assets;  // none in development mode
  std::string_view icon_png;
  std::string start_uri;
  std::vector<std::string> app_origins;  // pages that get the bridge
};

// Builds the context. Throws std::runtime_error with a readable text when it cannot.
Context build_context(const LaunchOptions& launch, const std::map<std::string, std::string>& env);

// Builds the context on a thread with an 8 MiB stack and waits for it. Stops the process when
// the thread cannot start ("unable to create thread with 8MiB stack") or the build fails
// (message on standard error, exit status 101).
Context build_context_or_exit(const LaunchOptions& launch);

}  // namespace hourloom::shell
