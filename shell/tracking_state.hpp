#pragma once

#include <boost/json/object.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hourloom::shell {

using Instant = std::chrono::system_clock::time_point;

struct TrackedActivity {
  std::int64_t activity_id = 0;
  std::string name;
  std::string color;  // "#rrggbb"
};

struct RunningEntry {
  TrackedActivity activity;
  Instant started_at;
};

// What runs, as the page last said (tracking_changed): the one copy of the tracking state in
// the native program, for whatever needs it without a page.
struct TrackingState {
  std::optional<RunningEntry> running;
  double today_seconds = 0;
  std::vector<TrackedActivity> recent;  // most recent first, at most kMaxRecent
};

inline constexpr std::size_t kMaxRecent = 5;

// An ISO 8601 instant with "Z" or a numeric offset ("2024-03-04T10:00:00.000Z",
// "2024-03-04T11:00:00+01:00"), to the millisecond.
std::optional<Instant> parse_instant(std::string_view text);
// "2024-03-04T10:00:00.000Z", as JavaScript's toISOString writes it.
std::string format_instant(Instant instant);

// Checks the arguments of tracking_changed beyond their types; empty when they fit, else the
// text the page is rejected with.
std::string tracking_problem(const boost::json::object& args);
// The state of arguments that passed the check.
TrackingState tracking_from_json(const boost::json::object& args);

// Holds the last tracking state and tells whoever watches it of each change. Main thread.
class TrackingStore {
 public:
  using Watcher = std::function<void(const TrackingState&)>;

  const TrackingState& current() const { return state_; }
  void set(TrackingState state);
  void watch(Watcher watcher) { watchers_.push_back(std::move(watcher)); }

 private:
  TrackingState state_;
  std::vector<Watcher> watchers_;
};

}  // namespace hourloom::shell
