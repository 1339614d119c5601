/*
 * Turns each activity's tracked milliseconds into a report, either per activity or shared out over
 * areas by assignment percentage. Both builders collect (item, milliseconds) rows and pass them to
 * finish, which totals them, sorts them largest first, drops rows without time and derives minutes
 * and percentages. by_id indexes the activity and area lists so lookups by id are direct. Its
 * pointers point into the caller's vectors and are used only while those vectors live. Colours
 * come from areas, then icon colours, then a 30-colour palette picked by id.
 */
#include "domain/statistics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace hourloom::server::domain {
namespace {

// Rounded through whole units, so 42.9 stays 42.9 rather than 42.900000000000006.
double round_to(double value, double per_unit) {
  // Example: 42.94 with per_unit 10 gives 429.4, which rounds to 429 and divides back to 42.9.
  return std::round(value * per_unit) / per_unit;
}

template <typename T>
std::unordered_map<std::int64_t, const T*> by_id(const std::vector<T>& list) {
  std::unordered_map<std::int64_t, const T*> out;
  // When an id repeats, the last item with that id is the one kept.
  for (const auto& item : list) out[item.id] = &item;
  return out;
}

// Totals are summed in milliseconds; percentages come from those, not from rounded minutes.
StatReport finish(std::vector<std::pair<StatItem, double>> rows) {
  StatReport report;
  double total = 0;
  for (const auto& [item, ms] : rows) total += ms;
  report.total_minutes = minutes_of(total);
  // Stable, so rows with equal time keep their input order: ascending id for activities, and for
  // areas the order of the areas list with Unassigned last.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (auto& [item, ms] : rows) {
    // Rows without time are dropped here, after their time has already gone into the total.
    if (ms <= 0) continue;
    item.minutes = minutes_of(ms);
    // Example: rows of 90,000 ms and 30,000 ms give a total of 2 minutes, items of 1.5 and 0.5
    // minutes, and 75.0 and 25.0 percent.
    item.percentage = total > 0 ? round_to(ms / total * 100, 10) : 0;
    report.items.push_back(std::move(item));
  }
  return report;
}

}  // namespace

double minutes_of(double ms) {
  return round_to(ms / 60'000.0, 100);
}

const std::string& palette_color(std::int64_t index) {
  static const std::array<std::string, 30> kPalette = {
      "#3b82f6", "#0ea5e9", "#06b6d4", "#6366f1", "#1e40af", "#0284c7", "#ef4444", "#f87171",
      "#dc2626", "#ec4899", "#f43f5e", "#db2777", "#10b981", "#22c55e", "#059669", "#84cc16",
      "#65a30d", "#14b8a6", "#f59e0b", "#f97316", "#fb923c", "#eab308", "#fbbf24", "#ea580c",
      "#8b5cf6", "#a855f7", "#7c3aed", "#9333ea", "#c026d3", "#a21caf"};
  // Wraps in both directions: 31 gives slot 1, and -1 gives -1 % 30 = -1, then +30 = 29.
  return kPalette[static_cast<std::size_t>(((index % 30) + 30) % 30)];
}

StatReport statistics_by_activity(const std::map<std::int64_t, std::int64_t>& ms,
                                  const std::vector<StatActivity>& activities,
                                  const std::vector<StatArea>& areas) {
  auto area_of = by_id(areas);
  auto activity_of = by_id(activities);
  std::vector<std::pair<StatItem, double>> rows;
  for (const auto& [id, time] : ms) {
    auto found = activity_of.find(id);
    // Time of ids that are not in the activity list is left out of the report and out of its
    // total.
    if (found == activity_of.end()) continue;
    const StatActivity& a = *found->second;
    StatItem item{a.id, a.name, 0, 0, "", {}, a.icon, a.icon_color};
    std::vector<std::string> colors;
    for (const auto& assignment : a.assignments) {
      auto area = area_of.find(assignment.area_id);
      // Assignments to areas missing from the list add no colour; an area without its own colour
      // uses the default.
      if (area != area_of.end()) colors.push_back(area->second->color.value_or(kDefaultAreaColor));
    }
    if (!colors.empty()) {
      item.color = colors.front();
      if (colors.size() > 1) item.gradient_colors = colors;
    } else {
      item.color = a.icon_color.value_or(palette_color(a.id));
    }
    rows.emplace_back(std::move(item), static_cast<double>(time));
  }
  return finish(std::move(rows));
}

StatReport statistics_by_area(const std::map<std::int64_t, std::int64_t>& ms,
                              const std::vector<StatActivity>& activities,
                              const std::vector<StatArea>& areas) {
  auto activity_of = by_id(activities);
  std::map<std::int64_t, double> area_ms;
  double unassigned = 0;
  for (const auto& [id, time] : ms) {
    auto found = activity_of.find(id);
    const auto* assignments = found == activity_of.end() ? nullptr : &found->second->assignments;
    if (!assignments || assignments->empty()) {
      unassigned += static_cast<double>(time);
      continue;
    }
    for (const auto& a : *assignments)
      area_ms[a.area_id] += static_cast<double>(time) * a.percentage / 100.0;
  }
  std::vector<std::pair<StatItem, double>> rows;
  // Rows follow the order of `areas`; shares for area ids not in that list are neither reported
  // nor counted in the total.
  for (const auto& area : areas) {
    auto it = area_ms.find(area.id);
    if (it == area_ms.end()) continue;
    rows.emplace_back(StatItem{area.id,
                               area.name,
                               0,
                               0,
                               area.color.value_or(kDefaultAreaColor),
                               {},
                               std::nullopt,
                               std::nullopt},
                      it->second);
  }
  if (unassigned > 0) {
    // Appended after the areas, then sorted in with them by finish; its id 0 marks it.
    rows.emplace_back(
        StatItem{0, "Unassigned", 0, 0, kUnassignedColor, {}, std::nullopt, std::nullopt},
        unassigned);
  }
  return finish(std::move(rows));
}

}  // namespace hourloom::server::domain
