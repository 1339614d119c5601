/*
 * Helpers for sibling order values: listing ids by order, checking that the orders are exactly
 * 0..n-1, and moving one id to a new index in a list.
 */
#include "domain/ordering.hpp"

#include <algorithm>

namespace hourloom::server::domain {

std::vector<std::int64_t> ordered_ids(std::vector<Ordered> siblings) {
  std::sort(siblings.begin(), siblings.end(), [](const Ordered& a, const Ordered& b) {
    // Ties are broken by id, so equal orders still give a stable, repeatable listing.
    return a.order != b.order ? a.order < b.order : a.id < b.id;
  });
  std::vector<std::int64_t> ids;
  ids.reserve(siblings.size());
  for (const auto& s : siblings) ids.push_back(s.id);
  return ids;
}

bool is_dense(std::vector<Ordered> siblings) {
  std::vector<std::int64_t> orders;
  orders.reserve(siblings.size());
  for (const auto& s : siblings) orders.push_back(s.order);
  // After sorting, any gap or duplicate shows up as a mismatch with the index. For example,
  // {0,0,1} fails at index 1, while {2,0,1} passes.
  std::sort(orders.begin(), orders.end());
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (orders[i] != static_cast<std::int64_t>(i)) return false;
  }
  return true;
}

std::vector<std::int64_t> move_to(std::vector<std::int64_t> ids, std::int64_t id,
                                  std::int64_t index) {
  // Every copy of the id is removed. An id that was absent is simply inserted.
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  // The clamp uses the size after removal. For example, moving 5 in {5,6,7} to index 9 gives
  // {6,7,5}, and a negative index puts the id at the front.
  auto position = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(ids.size()));
  ids.insert(ids.begin() + position, id);
  return ids;
}

}  // namespace hourloom::server::domain
