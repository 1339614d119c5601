/*
 * Tracks idle time through Mutter's IdleMonitor service on the session bus; the bus-source base
 * calls start when armed with the service present, and stop on disarm or when the service leaves.
 * start subscribes to WatchFired, asks for one idle watch at the threshold, then reads the current
 * idle time so that an absence already under way is reported with its real start. When the idle
 * watch fires, went_away reports the absence and asks once for a user-active watch, whose firing
 * reports the return. Each reply is checked against the generation it was asked in, and a watch
 * granted to an earlier arming is removed while the service is still there.
 */
#include "mutter_source.hpp"

namespace hourloom::shell::platform {
namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

}  // namespace

MutterIdleSource::MutterIdleSource() : BusServiceSource(G_BUS_TYPE_SESSION, kService) {}

void MutterIdleSource::start() {
  subscribe(kPath, kInterface, "WatchFired", nullptr, [this](GVariant* parameters) {
    guint32 watch = 0;
    g_variant_get(parameters, "(u)", &watch);
    fired(watch);
  });
  const unsigned generation = this->generation();
  // The threshold is sent as its millisecond count in a 64-bit integer.
  call(kPath, kInterface, "AddIdleWatch",
       g_variant_new("(t)", static_cast<guint64>(threshold().count())), G_VARIANT_TYPE("(u)"),
       [this, generation](GVariant* reply) {
         if (!reply) return;
         guint32 watch = 0;
         g_variant_get(reply, "(u)", &watch);
         // A stale reply still created a watch on the service, so it is removed while the service
         // is live, keeping it from firing into a later arming.
         if (generation != this->generation()) {
           if (live()) remove_watch(watch);  // from an earlier arming
           return;
         }
         idle_watch_ = watch;
         // An idle watch fires when the idle time reaches it; already past it (the person left
         // before the entry began elsewhere), the idle time says since when.
         call(kPath, kInterface, "GetIdletime", nullptr, G_VARIANT_TYPE("(t)"),
              [this, generation](GVariant* idle_reply) {
                if (!idle_reply || generation != this->generation()) return;
                guint64 idle_ms = 0;
                g_variant_get(idle_reply, "(t)", &idle_ms);
                // Example: with a threshold of 300000 ms and an idle time of 420000 ms, the
                // absence is dated 420 s before now; below the threshold, the idle watch reports
                // it later.
                if (std::chrono::milliseconds(idle_ms) >= threshold())
                  went_away(std::chrono::system_clock::now() - std::chrono::milliseconds(idle_ms));
              });
       });
}

void MutterIdleSource::stop(bool service_gone) {
  // Only a disarm leaves the service present, so only then are the watches removed from it; a
  // departed service has no one left to ask.
  if (!service_gone) {
    remove_watch(idle_watch_);
    remove_watch(active_watch_);
  }
  idle_watch_ = 0;
  active_watch_ = 0;
  away_ = false;
}

void MutterIdleSource::fired(std::uint32_t watch) {
  // Zero is the cleared value of both watch fields, so a WatchFired carrying 0 would otherwise
  // match a field with no watch behind it.
  if (watch == 0) return;
  const Instant now = std::chrono::system_clock::now();
  if (watch == idle_watch_) {
    went_away(now - threshold());  // the watch fires when the idle time reaches it
  } else if (watch == active_watch_) {
    active_watch_ = 0;  // Mutter drops a user-active watch once it fired
    away_ = false;
    report_back(AwayKind::kIdle, now);
  }
}

void MutterIdleSource::went_away(Instant since) {
  report_away(AwayKind::kIdle, since);
  // Every idle firing reports the absence, but only the first one since the last return asks for a
  // user-active watch, so an absence never holds two.
  if (std::exchange(away_, true)) return;
  const unsigned generation = this->generation();
  call(kPath, kInterface, "AddUserActiveWatch", nullptr, G_VARIANT_TYPE("(u)"),
       [this, generation](GVariant* reply) {
         if (!reply) return;
         guint32 watch = 0;
         g_variant_get(reply, "(u)", &watch);
         if (generation == this->generation()) {
           active_watch_ = watch;
         } else if (live()) {
           remove_watch(watch);
         }
       });
}

void MutterIdleSource::remove_watch(std::uint32_t watch) {
  if (watch != 0)
    call(kPath, kInterface, "RemoveWatch", g_variant_new("(u)", watch), nullptr, nullptr);
}

}  // namespace hourloom::shell::platform
