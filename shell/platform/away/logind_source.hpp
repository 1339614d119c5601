#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "bus_service_source.hpp"

namespace hourloom::shell::platform {

// How long the machine has been suspended since it started.
std::chrono::nanoseconds kernel_slept_time();

// systemd-logind on the system bus: this session's lock (LockedHint, Lock and Unlock), idle
// hint and activity (switched to another session), and the manager's PrepareForSleep for
// suspend and resume. The session is the one named by `session_id` (XDG_SESSION_ID), else the
// one of this process; without one, only suspend is noticed.
class LogindSource final : public BusServiceSource {
 public:
  using SleptClock = std::function<std::chrono::nanoseconds()>;

  explicit LogindSource(std::string session_id, SleptClock slept = kernel_slept_time);
  std::string_view name() const override { return "logind"; }

 private:
  void start() override;
  void stop(bool service_gone) override;
  void watch_session();
  void read_session();
  void apply(GVariant* properties);
  void prepare_for_sleep(bool sleeping);
  void set(AwayKind kind, bool on, Instant at);

  std::string session_id_;
  SleptClock slept_;
  std::string session_path_;
  std::chrono::nanoseconds slept_base_{0};
  std::map<AwayKind, Instant> reasons_;  // what holds the person away now, since when
};

}  // namespace hourloom::shell::platform
