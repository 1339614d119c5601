/*
 * Builds the away sources in a fixed order, skipping any name absent from a non-empty `only`. The
 * order is mutter, ext-idle-notify (only when built with HOURLOOM_HAVE_EXT_IDLE_NOTIFY),
 * x11-screensaver, logind, freedesktop-screensaver. GDK's default display and the WAYLAND_DISPLAY
 * and XDG_SESSION_ID variables are read once and handed to the sources that take them.
 */
#include "away_sources.hpp"

#include <gdk/gdk.h>

#include <algorithm>

#include "logind_source.hpp"
#include "mutter_source.hpp"
#include "screensaver_source.hpp"
#include "x11_source.hpp"
#ifdef HOURLOOM_HAVE_EXT_IDLE_NOTIFY
#include "wayland_source.hpp"
#endif

namespace hourloom::shell::platform {

std::vector<std::unique_ptr<AwaySource>> make_away_sources(const std::vector<std::string>& only) {
  auto wanted = [&only](std::string_view name) {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
  };
  GdkDisplay* display = gdk_display_get_default();
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  const char* session = g_getenv("XDG_SESSION_ID");

  std::vector<std::unique_ptr<AwaySource>> sources;
  if (wanted("mutter")) sources.push_back(std::make_unique<MutterIdleSource>());
#ifdef HOURLOOM_HAVE_EXT_IDLE_NOTIFY
  if (wanted("ext-idle-notify")) sources.push_back(std::make_unique<WaylandIdleSource>(display));
#endif
  if (wanted("x11-screensaver")) {
    // The flag is true only when WAYLAND_DISPLAY is set and non-empty.
    sources.push_back(
        std::make_unique<X11IdleSource>(display, wayland != nullptr && *wayland != '\0'));
  }
  // An unset XDG_SESSION_ID is passed as an empty string.
  if (wanted("logind")) sources.push_back(std::make_unique<LogindSource>(session ? session : ""));
  if (wanted("freedesktop-screensaver")) sources.push_back(std::make_unique<ScreenSaverSource>());
  return sources;
}

}  // namespace hourloom::shell::platform
