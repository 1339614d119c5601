#pragma once

#include <gdk/gdk.h>

#include <chrono>
#include <optional>

#include "away_monitor.hpp"
#include "platform/gobject.hpp"

namespace hourloom::shell::platform {

// The X server's own idle time (the MIT-SCREEN-SAVER extension), asked through GTK's X11
// connection. The server tells nothing by itself, so the source asks it while armed: when the
// idle time can reach the threshold at the earliest, and at most once per `min_poll`. The
// absence's start comes from the idle time the server reports, so a late poll does not move it.
class X11IdleSource final : public AwaySource {
 public:
  // `display`: GTK's display; not an X11 one (or XWayland, which sees only its own clients'
  // input), the source is not live.
  X11IdleSource(GdkDisplay* display, bool xwayland,
                std::chrono::milliseconds min_poll = std::chrono::minutes(1));
  ~X11IdleSource() override;

  std::string_view name() const override { return "x11-screensaver"; }
  bool live() const override { return available_; }
  bool settled() const override { return true; }
  void arm(std::chrono::milliseconds threshold) override;
  void disarm() override;
  int timers() const override { return timer_ ? 1 : 0; }

 private:
  std::optional<std::chrono::milliseconds> idle_time() const;
  void poll();
  void schedule(std::chrono::milliseconds delay);

  Ref<GdkDisplay> display_;
  bool available_ = false;
  std::chrono::milliseconds min_poll_;
  std::chrono::milliseconds threshold_{0};
  bool armed_ = false;
  std::optional<Instant> away_since_;  // the last input before the absence
  guint timer_ = 0;
};

}  // namespace hourloom::shell::platform
