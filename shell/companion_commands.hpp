#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/command_table.hpp"
#include "tracking_state.hpp"

namespace hourloom::shell {

// Whether to notice away time, and from how long an absence counts.
struct AwaySettings {
  bool enabled = true;
  std::chrono::seconds threshold{600};
};

inline constexpr std::chrono::seconds kMaxAwayThreshold{86400};

// What the commands need from the rest of the program.
struct CompanionCommandServices {
  TrackingStore& tracking;
  std::function<void(const AwaySettings&)> set_away_settings;
  // Calls back with the names of the away sources that work on this desktop, once known.
  std::function<void(std::function<void(const std::vector<std::string>&)>)> away_sources;
};

// Registers the commands by which the page tells the native program what runs and how to
// notice away time: tracking_changed, set_away_settings and away_status.
void register_companion_commands(platform::CommandTable& table, CompanionCommandServices services);

}  // namespace hourloom::shell
