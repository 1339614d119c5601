#pragma once

#include <gdk/gdk.h>

#include <cstdint>

#include "away_monitor.hpp"
#include "platform/gobject.hpp"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_callback;
struct wl_registry_listener;
struct wl_callback_listener;
struct ext_idle_notification_v1_listener;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;

namespace hourloom::shell::platform {

// The Wayland idle protocol (ext-idle-notify-v1: KDE, wlroots compositors and others), on the
// connection GTK already opened; its events arrive through GTK's own dispatch on the main
// thread. Armed, it holds one idle notification of the threshold: "idled" begins an absence,
// "resumed" ends it.
class WaylandIdleSource final : public AwaySource {
 public:
  // Not a Wayland display, or a compositor without the protocol: the source is not live.
  explicit WaylandIdleSource(GdkDisplay* display);
  ~WaylandIdleSource() override;

  std::string_view name() const override { return "ext-idle-notify"; }
  bool live() const override { return notifier_ && seat_; }
  bool settled() const override { return settled_; }
  void arm(std::chrono::milliseconds threshold) override;
  void disarm() override;

 private:
  static const wl_registry_listener registry_listener_;
  static const wl_callback_listener sync_listener_;
  static const ext_idle_notification_v1_listener notification_listener_;
  static void on_global(void* self, wl_registry* registry, std::uint32_t name,
                        const char* interface, std::uint32_t version);
  static void on_global_remove(void* self, wl_registry* registry, std::uint32_t name);
  static void on_sync(void* self, wl_callback* callback, std::uint32_t data);
  static void on_idled(void* self, ext_idle_notification_v1* notification);
  static void on_resumed(void* self, ext_idle_notification_v1* notification);
  void watch();
  void unwatch();
  void flush();

  Ref<GdkDisplay> gdk_display_;
  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_callback* sync_ = nullptr;
  ext_idle_notifier_v1* notifier_ = nullptr;
  std::uint32_t notifier_name_ = 0;
  wl_seat* seat_ = nullptr;
  std::uint32_t seat_name_ = 0;
  ext_idle_notification_v1* notification_ = nullptr;
  bool settled_ = false;
  bool armed_ = false;
  bool away_ = false;
  std::chrono::milliseconds threshold_{0};
};

}  // namespace hourloom::shell::platform
