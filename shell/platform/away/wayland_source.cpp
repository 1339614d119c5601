/*
 * Turns ext-idle-notify-v1 events into idle absences on GTK's Wayland connection. The constructor
 * fetches the registry and sends a sync. on_global binds the first idle notifier and the first
 * seat announced, on_sync marks the source settled once the initial globals have been listed, and
 * on_global_remove releases a bound global that the compositor withdraws. While the source is
 * armed and both are bound, watch keeps one idle notification of the threshold, whose idled and
 * resumed events report the absence and the return. Each request is flushed at once.
 */
#include "wayland_source.hpp"

#include <gdk/gdkwayland.h>
#include <wayland-client.h>

#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"

namespace hourloom::shell::platform {
// The listener tables are static, so the proxies that point to them always see fixed addresses;
// every callback receives this object as its data pointer.
const wl_registry_listener WaylandIdleSource::registry_listener_{
    &WaylandIdleSource::on_global, &WaylandIdleSource::on_global_remove};
const wl_callback_listener WaylandIdleSource::sync_listener_{&WaylandIdleSource::on_sync};
const ext_idle_notification_v1_listener WaylandIdleSource::notification_listener_{
    &WaylandIdleSource::on_idled, &WaylandIdleSource::on_resumed};

WaylandIdleSource::WaylandIdleSource(GdkDisplay* display)
    : gdk_display_(Ref<GdkDisplay>::share(display)) {
  // No globals will ever be announced here, so the source counts as settled immediately and never
  // becomes live.
  if (!display || !GDK_IS_WAYLAND_DISPLAY(display)) {
    settled_ = true;
    return;
  }
  display_ = gdk_wayland_display_get_wl_display(display);
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &registry_listener_, this);
  // The compositor announces its globals before it answers this.
  sync_ = wl_display_sync(display_);
  wl_callback_add_listener(sync_, &sync_listener_, this);
  flush();
}

WaylandIdleSource::~WaylandIdleSource() {
  unwatch();
  if (sync_) wl_callback_destroy(sync_);
  if (notifier_) ext_idle_notifier_v1_destroy(notifier_);
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
  flush();
}

void WaylandIdleSource::on_global(void* data, wl_registry* registry, std::uint32_t name,
                                  const char* interface, std::uint32_t) {
  auto* self = static_cast<WaylandIdleSource*>(data);
  // Only the first notifier and the first seat are bound; any later ones fall through to the
  // return below.
  if (!self->notifier_ && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
    self->notifier_ = static_cast<ext_idle_notifier_v1*>(
        wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    self->notifier_name_ = name;
  } else if (!self->seat_ && std::strcmp(interface, wl_seat_interface.name) == 0) {
    self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    self->seat_name_ = name;
  } else {
    return;
  }
  // Whichever of the pair arrives second makes the source live, so an arming that came earlier
  // takes effect here. During the initial listing nothing is reported yet, because on_sync reports
  // once for all of it.
  if (self->live() && self->armed_) self->watch();
  if (self->settled_) self->report_changed();
}

void WaylandIdleSource::on_global_remove(void* data, wl_registry*, std::uint32_t name) {
  auto* self = static_cast<WaylandIdleSource*>(data);
  if (name != self->notifier_name_ && name != self->seat_name_) return;
  if (!self->live()) return;
  self->unwatch();
  if (name == self->notifier_name_) {
    ext_idle_notifier_v1_destroy(std::exchange(self->notifier_, nullptr));
  } else {
    wl_seat_destroy(std::exchange(self->seat_, nullptr));
  }
  self->report_changed();
}

void WaylandIdleSource::on_sync(void* data, wl_callback* callback, std::uint32_t) {
  auto* self = static_cast<WaylandIdleSource*>(data);
  wl_callback_destroy(callback);
  self->sync_ = nullptr;
  self->settled_ = true;
  self->report_changed();
}

void WaylandIdleSource::on_idled(void* data, ext_idle_notification_v1*) {
  auto* self = static_cast<WaylandIdleSource*>(data);
  self->away_ = true;
  // Sent when the threshold has passed without input.
  self->report_away(AwayKind::kIdle, std::chrono::system_clock::now() - self->threshold_);
}

void WaylandIdleSource::on_resumed(void* data, ext_idle_notification_v1*) {
  auto* self = static_cast<WaylandIdleSource*>(data);
  // Only a pending absence is ended, so a resumed event with no idled event before it reports
  // nothing.
  if (!std::exchange(self->away_, false)) return;
  self->report_back(AwayKind::kIdle, std::chrono::system_clock::now());
}

// The threshold is fixed when a notification is created, so rearming replaces the notification.
void WaylandIdleSource::arm(std::chrono::milliseconds threshold) {
  unwatch();
  armed_ = true;
  threshold_ = threshold;
  if (live()) watch();
}

void WaylandIdleSource::disarm() {
  armed_ = false;
  unwatch();
}

void WaylandIdleSource::watch() {
  unwatch();
  notification_ = ext_idle_notifier_v1_get_idle_notification(
      notifier_, static_cast<std::uint32_t>(threshold_.count()), seat_);
  ext_idle_notification_v1_add_listener(notification_, &notification_listener_, this);
  flush();
}

void WaylandIdleSource::unwatch() {
  // Dropping the notification clears any pending absence without calling report_back.
  away_ = false;
  if (!notification_) return;
  ext_idle_notification_v1_destroy(std::exchange(notification_, nullptr));
  flush();
}

void WaylandIdleSource::flush() {
  // Never blocks: what the socket cannot take now goes with GTK's next flush.
  if (display_) wl_display_flush(display_);
}

}  // namespace hourloom::shell::platform
