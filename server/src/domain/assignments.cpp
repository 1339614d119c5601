/*
 * Validates how an activity's time is split across areas, and rescales a list of shares so it sums
 * to an exact total.
 */
#include "domain/assignments.hpp"

#include <algorithm>
#include <numeric>

namespace hourloom::server::domain {

std::optional<std::string> check_assignments(const std::vector<Assignment>& assignments,
                                             const std::set<std::int64_t>& own_area_ids) {
  // An empty split is accepted before any other check runs.
  if (assignments.empty()) return std::nullopt;
  std::set<std::int64_t> seen;
  for (const auto& a : assignments) {
    if (!own_area_ids.count(a.area_id))
      return "Area " + std::to_string(a.area_id) + " does not exist.";
    // insert reports false in second when the id was already seen.
    if (!seen.insert(a.area_id).second) return "Cannot assign the same area multiple times";
  }
  // Ranges are checked only after every id has passed, so an unknown or repeated area is reported
  // ahead of a bad percentage.
  for (const auto& a : assignments) {
    if (a.percentage < 1 || a.percentage > 100) return "Each percentage must be between 1 and 100";
  }
  int total = std::accumulate(assignments.begin(), assignments.end(), 0,
                              [](int sum, const Assignment& a) { return sum + a.percentage; });
  if (total != 100) {
    return "Total percentage must equal 100% (current: " + std::to_string(total) + "%)";
  }
  return std::nullopt;
}

std::vector<int> spread_to_total(const std::vector<int>& shares, int total) {
  long sum = std::accumulate(shares.begin(), shares.end(), 0L);
  // Empty input, or input whose sum is not positive, comes back unchanged. This also avoids
  // dividing by zero.
  if (shares.empty() || sum <= 0) return shares;
  std::vector<int> out(shares.size());
  std::vector<std::pair<long, std::size_t>> remainders;
  long given = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    // For example, shares {1,1,1} with total 100: each scaled value is 100, so out is {33,33,33},
    // given is 99, and every remainder is 1.
    long scaled = static_cast<long>(shares[i]) * total;
    out[i] = static_cast<int>(scaled / sum);
    given += out[i];
    remainders.emplace_back(scaled % sum, i);
  }
  std::stable_sort(remainders.begin(), remainders.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Continuing the example, the stable sort keeps ties in index order, so the first share gets the
  // missing unit: {34,33,33}. The modulo wraps around if more units than shares are needed.
  for (std::size_t k = 0; given < total; ++k, ++given)
    ++out[remainders[k % remainders.size()].second];
  return out;
}

}  // namespace hourloom::server::domain
