#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hourloom::server::domain {

struct Assignment {
  std::int64_t area_id = 0;
  int percentage = 0;
};

// The first rule an activity's area split breaks, as a text for the "assignments" field.
// An empty split is valid.
std::optional<std::string> check_assignments(const std::vector<Assignment>& assignments,
                                             const std::set<std::int64_t>& own_area_ids);

// Scales positive shares up to `total` in proportion, rounding by largest remainder (earlier
// shares win ties), so the result adds up exactly and no share drops below its old value.
std::vector<int> spread_to_total(const std::vector<int>& shares, int total = 100);

}  // namespace hourloom::server::domain
