/*
 * Declares AreaRow, one row of the areas table, and Areas, which reads and writes those rows.
 * Areas holds a reference to a Connection it does not own, so the connection must outlive it, and
 * each call runs in whatever transaction that connection has open.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "db/connection.hpp"
#include "domain/ordering.hpp"

namespace hourloom::server::db {

struct AreaRow {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::string> color;
  // Holds the sort_order column.
  std::int64_t order = 0;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
};

class Areas {
 public:
  explicit Areas(Connection& conn) : conn_(conn) {}

  // In the user's order.
  std::vector<AreaRow> list(std::int64_t user_id);
  std::optional<AreaRow> find(std::int64_t user_id, std::int64_t id);
  std::set<std::int64_t> ids(std::int64_t user_id);
  std::vector<domain::Ordered> orders(std::int64_t user_id);

  std::int64_t create(std::int64_t user_id, const std::string& name,
                      const std::optional<std::string>& color, std::int64_t now);
  void update(std::int64_t id, const std::string& name, const std::optional<std::string>& color,
              std::int64_t now);
  // Activities assigned to the area.
  std::vector<std::int64_t> assigned_activities(std::int64_t area_id);
  void remove(std::int64_t id);
  // Writes 0..n-1 in the given order.
  void renumber(const std::vector<std::int64_t>& ids);

 private:
  Connection& conn_;
};

}  // namespace hourloom::server::db
