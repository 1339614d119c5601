/*
 * Reports the screen saver or lock screen as a locked absence, through the bus-source base's start
 * and stop. start subscribes to ActiveChanged on any path and then asks GetActive once, so a lock
 * that is already up when arming is reported. set_active reports only changes of state, and stop
 * forgets the state without reporting a return.
 */
#include "screensaver_source.hpp"

namespace hourloom::shell::platform {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

}  // namespace

ScreenSaverSource::ScreenSaverSource() : BusServiceSource(G_BUS_TYPE_SESSION, kService) {}

void ScreenSaverSource::start() {
  // Some desktops send the signal from a second path (KDE's "/ScreenSaver") as well: any path.
  subscribe(nullptr, kInterface, "ActiveChanged", nullptr, [this](GVariant* parameters) {
    gboolean active = FALSE;
    g_variant_get(parameters, "(b)", &active);
    set_active(active);
  });
  const unsigned generation = this->generation();
  call(kPath, kInterface, "GetActive", nullptr, G_VARIANT_TYPE("(b)"),
       [this, generation](GVariant* reply) {
         if (!reply || generation != this->generation()) return;
         gboolean active = FALSE;
         g_variant_get(reply, "(b)", &active);
         // Only an active reply needs acting on, because inactive already matches the state stop
         // leaves.
         if (active) set_active(true);
       });
}

void ScreenSaverSource::stop(bool) {
  active_ = false;
}

void ScreenSaverSource::set_active(bool active) {
  if (active == active_) return;
  active_ = active;
  const Instant now = std::chrono::system_clock::now();
  if (active) {
    report_away(AwayKind::kLocked, now);
  } else {
    report_back(AwayKind::kLocked, now);
  }
}

}  // namespace hourloom::shell::platform
