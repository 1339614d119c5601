#pragma once

#include <cstdint>

#include "bus_service_source.hpp"

namespace hourloom::shell::platform {

// GNOME's own idle time (Mutter's IdleMonitor on the session bus), on X11 and Wayland alike.
// Armed, it holds one idle watch of the threshold; once that fires, one user-active watch
// tells the return. The watches are Mutter's timers, not ours.
class MutterIdleSource final : public BusServiceSource {
 public:
  MutterIdleSource();
  std::string_view name() const override { return "mutter"; }

 private:
  void start() override;
  void stop(bool service_gone) override;
  void fired(std::uint32_t watch);
  void went_away(Instant since);
  void remove_watch(std::uint32_t watch);

  std::uint32_t idle_watch_ = 0;
  std::uint32_t active_watch_ = 0;
  bool away_ = false;
};

}  // namespace hourloom::shell::platform
