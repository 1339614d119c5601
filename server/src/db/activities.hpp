#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.hpp"
#include "domain/assignments.hpp"
#include "domain/goals.hpp"
#include "domain/ordering.hpp"

namespace hourloom::server::db {

struct ActivityRow {
  std::int64_t id = 0;
  std::optional<std::int64_t> parent_id;
  std::string name;
  std::optional<std::string> icon;
  std::optional<std::string> icon_color;
  std::int64_t order = 0;
  bool trackable = true;
  std::optional<std::string> goal_json;  // the checked goal in its wire form
  std::vector<domain::Assignment> assignments;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
};

// The editable fields of an activity.
struct ActivityFields {
  std::string name;
  std::optional<std::string> icon;
  std::optional<std::string> icon_color;
  std::optional<std::int64_t> parent_id;
  bool trackable = true;
  std::optional<std::string> goal_json;
  std::vector<domain::Assignment> assignments;
};

// The stored goal, parsed (goals are checked before they are stored).
std::optional<domain::Goal> goal_of(const ActivityRow& activity);
std::optional<std::string> goal_json_of(const std::optional<domain::Goal>& goal);

class Activities {
 public:
  explicit Activities(Connection& conn) : conn_(conn) {}

  // The whole catalogue in tree order: parents before children, siblings by order.
  std::vector<ActivityRow> list(std::int64_t user_id);
  std::optional<ActivityRow> find(std::int64_t user_id, std::int64_t id);
  // id → parent id (or none) for every activity of the user.
  std::map<std::int64_t, std::optional<std::int64_t>> parents(std::int64_t user_id);
  std::vector<domain::Ordered> siblings(std::int64_t user_id,
                                        std::optional<std::int64_t> parent_id);

  // Appends the activity to its siblings.
  std::int64_t create(std::int64_t user_id, const ActivityFields& fields, std::int64_t now);
  // Writes the fields; a parent change appends the activity to its new siblings (the caller
  // renumbers the old ones).
  void update(std::int64_t user_id, std::int64_t id, const ActivityFields& fields,
              std::int64_t now);
  void set_assignments(std::int64_t id, const std::vector<domain::Assignment>& assignments);
  void set_parent(std::int64_t id, std::optional<std::int64_t> parent_id, std::int64_t order);
  void renumber(const std::vector<std::int64_t>& ids);
  std::int64_t entry_count(std::int64_t id);
  // Deletes the activity with its entries, assignments and tile position.
  void remove(std::int64_t id);

 private:
  std::vector<domain::Assignment> read_assignments(std::int64_t activity_id);

  Connection& conn_;
};

}  // namespace hourloom::server::db
