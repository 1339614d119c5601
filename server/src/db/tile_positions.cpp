/*
 * Stores each user's tile layout as rows carrying a position column. list reads them back in
 * position order, and replace rewrites the whole set.
 */
#include "db/tile_positions.hpp"

namespace hourloom::server::db {

std::vector<TilePosition> TilePositions::list(std::int64_t user_id) {
  std::vector<TilePosition> out;
  auto s = conn_.query(
      "SELECT activity_id, col, row FROM tile_positions WHERE user_id = ? ORDER BY position",
      user_id);
  while (s.next()) out.push_back({s.int64(0), s.int64(1), s.int64(2)});
  return out;
}

void TilePositions::replace(std::int64_t user_id, const std::vector<TilePosition>& positions) {
  conn_.run("DELETE FROM tile_positions WHERE user_id = ?", user_id);
  // All old rows are gone first, so the stored set matches the vector exactly. Each index becomes
  // the position, which makes list return tiles in vector order.
  for (std::size_t i = 0; i < positions.size(); ++i) {
    conn_.run(
        "INSERT INTO tile_positions (activity_id, user_id, col, row, position) VALUES (?, ?, ?, ?, "
        "?)",
        positions[i].activity_id, user_id, positions[i].col, positions[i].row,
        static_cast<std::int64_t>(i));
  }
}

}  // namespace hourloom::server::db
