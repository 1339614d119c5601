#pragma once

#include <boost/json/value.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "companion_commands.hpp"
#include "platform/away/away_monitor.hpp"
#include "tracking_state.hpp"

namespace hourloom::shell {

// Away time in the program: the monitor is armed while an entry runs and the setting is on,
// and never before an entry's start. Each absence brings the main window forward and goes to
// the page as the event "away" { start, end }, exactly once: one that no listener took (no
// page, or none listening yet) waits until the page listens for "away". Main thread.
class AwayTime {
 public:
  struct Hooks {
    std::function<void()> present;  // brings the main window forward
    // Hands the event to the page; false when there is none. Otherwise `delivered` learns
    // later whether a listener took it.
    std::function<bool(const boost::json::value& payload, std::function<void(bool)> delivered)>
        emit;
  };

  AwayTime(std::vector<std::unique_ptr<platform::AwaySource>> sources, TrackingStore& tracking,
           Hooks hooks);
  AwayTime(const AwayTime&) = delete;
  AwayTime& operator=(const AwayTime&) = delete;

  void set_settings(const AwaySettings& settings);
  // Calls `answer` with the live sources once each has found out whether it works here.
  void live_sources(std::function<void(const std::vector<std::string>&)> answer);
  // The page added a listener for `event`.
  void page_listens(const std::string& event);

  const platform::AwayMonitor& monitor() const { return monitor_; }

 private:
  void update(const TrackingState& state);
  void ended(const platform::Absence& absence);
  void deliver();

  Hooks hooks_;
  platform::AwayMonitor monitor_;
  TrackingStore& tracking_;
  AwaySettings settings_;
  std::deque<platform::Absence> waiting_;
  bool sending_ = false;
  std::shared_ptr<AwayTime*> self_ = std::make_shared<AwayTime*>(this);
};

}  // namespace hourloom::shell
