/*
 * Launches an outside handler for an address without waiting for it and returns the error text, or
 * an empty string on success.
 */
#include "opener.hpp"

#include <gio/gio.h>

#include "gobject.hpp"

namespace hourloom::shell::platform {

std::string open_in_browser(const std::string& uri) {
  ErrorSlot error;
  const char* browser = g_getenv("BROWSER");
  if (browser && *browser) {
    int argc = 0;
    char** argv = nullptr;
    if (!g_shell_parse_argv(browser, &argc, &argv, error.out())) return error.message();
    GStrvBuilder* builder = g_strv_builder_new();
    g_strv_builder_addv(builder, const_cast<const char**>(argv));
    // The address is appended as one more argv entry, e.g. BROWSER="browser --new-window" gives
    // browser, --new-window, uri.
    g_strv_builder_add(builder, uri.c_str());
    char** command = g_strv_builder_end(builder);
    g_strv_builder_unref(builder);
    g_strfreev(argv);
    // G_SPAWN_SEARCH_PATH lets the first word be a bare program name that is looked up in PATH.
    bool started = g_spawn_async(nullptr, command, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                 nullptr, error.out());
    g_strfreev(command);
    return started ? std::string() : std::string(error.message());
  }
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out())) return error.message();
  return {};
}

}  // namespace hourloom::shell::platform
