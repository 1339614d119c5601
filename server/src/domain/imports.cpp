#include "domain/imports.hpp"

#include <algorithm>

namespace hourloom::server::domain {

std::vector<ImportProblem> check_import(std::vector<ImportRow> rows,
                                        const std::vector<timeline::Entry>& existing,
                                        std::int64_t now) {
  std::vector<ImportProblem> problems;
  std::vector<ImportRow> sound;
  for (const auto& r : rows) {
    if (r.end <= r.start) {
      problems.push_back({r.row, "end_time", "The end must be after the start."});
    } else if (r.end > now) {
      problems.push_back({r.row, "end_time", "The end cannot be in the future."});
    } else {
      sound.push_back(r);
    }
  }
  std::sort(sound.begin(), sound.end(), [](const ImportRow& a, const ImportRow& b) {
    return a.start != b.start ? a.start < b.start : a.row < b.row;
  });
  // Stored entries never overlap, so sorted by start they are sorted by end too: the last one
  // starting before a row ends is the only one that can reach into it.
  std::vector<timeline::Entry> stored = existing;
  std::sort(stored.begin(), stored.end(),
            [](const auto& a, const auto& b) { return a.start < b.start; });

  const ImportRow* furthest = nullptr;  // among the rows so far, the one that ends last
  for (const auto& r : sound) {
    auto after = std::lower_bound(stored.begin(), stored.end(), r.end,
                                  [](const auto& e, std::int64_t end) { return e.start < end; });
    if (after != stored.begin() && std::prev(after)->end_or(now) > r.start) {
      problems.push_back({r.row, "", "This entry overlaps an existing entry."});
    } else if (furthest && furthest->end > r.start) {
      problems.push_back(
          {r.row, "",
           "This entry overlaps the entry of row " + std::to_string(furthest->row) + "."});
    }
    if (!furthest || r.end > furthest->end) furthest = &r;
  }
  std::sort(problems.begin(), problems.end(),
            [](const auto& a, const auto& b) { return a.row < b.row; });
  return problems;
}

}  // namespace hourloom::server::domain
