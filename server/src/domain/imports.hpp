#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "domain/timeline.hpp"

namespace hourloom::server::domain {

// One entry of an import, its activity already found. `row` is its 1-based place in the file.
struct ImportRow {
  std::size_t row = 0;
  std::int64_t activity_id = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

struct ImportProblem {
  std::size_t row = 0;
  std::string field;  // empty: the row as a whole
  std::string message;
};

// The rules of an entry made by hand, for many at once: each ends after it starts and not in
// the future, and none overlaps an existing entry (`existing`: those in the import's span,
// running ones reaching to now) or another row; touching is fine. Answers every problem, by row.
std::vector<ImportProblem> check_import(std::vector<ImportRow> rows,
                                        const std::vector<timeline::Entry>& existing,
                                        std::int64_t now);

}  // namespace hourloom::server::domain
