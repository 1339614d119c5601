#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "domain/assignments.hpp"

namespace hourloom::server::domain {

// What the statistics need of an activity. `assignments` are the effective ones: empty for an
// activity that is not trackable or while the user does not use areas.
struct StatActivity {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::string> icon;
  std::optional<std::string> icon_color;
  std::vector<Assignment> assignments;
};

struct StatArea {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::string> color;
};

struct StatItem {
  std::int64_t id = 0;
  std::string name;
  double minutes = 0;
  double percentage = 0;
  std::string color;
  std::vector<std::string> gradient_colors;  // empty: none
  std::optional<std::string> icon;
  std::optional<std::string> icon_color;
};

struct StatReport {
  double total_minutes = 0;
  std::vector<StatItem> items;  // largest first; items without time left out
};

// The 30 colours of the palette, in order.
const std::string& palette_color(std::int64_t index);
inline constexpr const char* kUnassignedColor = "#9ca3af";
inline constexpr const char* kDefaultAreaColor = "#3b82f6";

// `ms` is each activity's time in the period. Activities: their own time, coloured by their
// areas (the first, with all of them as a gradient when there are several), else their icon
// colour, else the palette colour of their id.
StatReport statistics_by_activity(const std::map<std::int64_t, std::int64_t>& ms,
                                  const std::vector<StatActivity>& activities,
                                  const std::vector<StatArea>& areas);
// Areas: each activity's time shared out by its percentages; time of activities without areas
// is the item 0 "Unassigned".
StatReport statistics_by_area(const std::map<std::int64_t, std::int64_t>& ms,
                              const std::vector<StatActivity>& activities,
                              const std::vector<StatArea>& areas);

// Minutes with two decimals, from milliseconds.
double minutes_of(double ms);

}  // namespace hourloom::server::domain
