#pragma once

#include <cstdint>
#include <vector>

namespace hourloom::server::domain {

// A sibling as stored: its id and its order value.
struct Ordered {
  std::int64_t id = 0;
  std::int64_t order = 0;
};

// Siblings as they should be listed: by order, then id (older data may hold ties or gaps).
std::vector<std::int64_t> ordered_ids(std::vector<Ordered> siblings);
// True when the orders are exactly 0..n-1.
bool is_dense(std::vector<Ordered> siblings);
// The list with `id` taken out (if present) and put at `index`, clamped to the list's ends.
std::vector<std::int64_t> move_to(std::vector<std::int64_t> ids, std::int64_t id,
                                  std::int64_t index);

}  // namespace hourloom::server::domain
