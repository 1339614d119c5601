#pragma once

#include <cstdint>
#include <vector>

#include "db/connection.hpp"

namespace hourloom::server::db {

struct TilePosition {
  std::int64_t activity_id = 0;
  std::int64_t col = 0;
  std::int64_t row = 0;
};

class TilePositions {
 public:
  explicit TilePositions(Connection& conn) : conn_(conn) {}

  std::vector<TilePosition> list(std::int64_t user_id);
  // Replaces the whole list; the caller has checked the activities are the user's.
  void replace(std::int64_t user_id, const std::vector<TilePosition>& positions);

 private:
  Connection& conn_;
};

}  // namespace hourloom::server::db
