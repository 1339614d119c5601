/*
 * Stores each user's activity tree, with its area assignments, in the activities and
 * activity_areas tables through a Connection. Reads come back as ActivityRow, whose columns follow
 * kColumns, and list assembles the whole tree in depth-first sibling order from two queries.
 * Writers that compute a sort_order take the user's lock first. New activities are appended to
 * their siblings, and a move to another parent leaves the old siblings for renumber. goal_of and
 * goal_json_of convert between the stored goal text and domain::Goal.
 */
#include "db/activities.hpp"

#include <boost/json.hpp>
#include <functional>
#include <unordered_map>

namespace hourloom::server::db {
namespace json = boost::json;

namespace {

// read_activity reads columns by position, so this list and its indices must change together.
constexpr const char* kColumns =
    "id, parent_id, name, icon, icon_color, sort_order, trackable, goal, created_at, updated_at";

ActivityRow read_activity(const Statement& s) {
  ActivityRow a;
  a.id = s.int64(0);
  a.parent_id = s.optional_int64(1);
  a.name = s.text(2);
  a.icon = s.optional_text(3);
  a.icon_color = s.optional_text(4);
  a.order = s.int64(5);
  a.trackable = s.boolean(6);
  a.goal_json = s.optional_text(7);
  a.created_at = s.int64(8);
  a.updated_at = s.int64(9);
  return a;
}

}  // namespace

std::optional<domain::Goal> goal_of(const ActivityRow& activity) {
  // Missing, unparsable or invalid stored goal text all give no goal rather than an error.
  if (!activity.goal_json) return std::nullopt;
  boost::system::error_code ec;
  json::value value = json::parse(*activity.goal_json, ec);
  if (ec) return std::nullopt;
  auto goal = domain::goal_from_json(value);
  if (auto* g = std::get_if<domain::Goal>(&goal)) return *g;
  return std::nullopt;
}

std::optional<std::string> goal_json_of(const std::optional<domain::Goal>& goal) {
  if (!goal) return std::nullopt;
  return json::serialize(domain::goal_to_json(*goal));
}

std::vector<ActivityRow> Activities::list(std::int64_t user_id) {
  static const std::string sql = std::string("SELECT ") + kColumns +
                                 " FROM activities WHERE user_id = ? ORDER BY sort_order, id";
  std::vector<ActivityRow> rows;
  std::unordered_map<std::int64_t, std::size_t> index;
  {
    // Rows come back by sort_order with id breaking ties, and index maps each id to its position
    // in rows.
    auto s = conn_.query(sql, user_id);
    while (s.next()) {
      rows.push_back(read_activity(s));
      index[rows.back().id] = rows.size() - 1;
    }
  }
  {
    // Assignments for all of the user's activities are read in one query ordered by position, so
    // each activity's list keeps the order set_assignments wrote.
    auto s = conn_.query(
        "SELECT aa.activity_id, aa.area_id, aa.percentage FROM activity_areas aa "
        "JOIN activities a ON a.id = aa.activity_id WHERE a.user_id = ? "
        "ORDER BY aa.activity_id, aa.position",
        user_id);
    while (s.next()) {
      if (auto it = index.find(s.int64(0)); it != index.end()) {
        rows[it->second].assignments.push_back({s.int64(1), s.integer(2)});
      }
    }
  }

  // Rows arrive sorted by order, so each child list is already in sibling order.
  std::unordered_map<std::int64_t, std::vector<std::size_t>> children;
  std::vector<std::size_t> roots;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& parent = rows[i].parent_id;
    // An activity whose parent is not among this user's rows is treated as a root.
    if (parent && index.count(*parent)) {
      children[*parent].push_back(i);
    } else {
      roots.push_back(i);
    }
  }
  std::vector<ActivityRow> ordered;
  ordered.reserve(rows.size());
  // Roots and children are pushed in reverse so the first sibling is popped first. With roots A
  // and B and A's child C, the stack goes B,A, then B,C, then B, giving A, C, B.
  std::vector<std::size_t> stack(roots.rbegin(), roots.rend());
  std::vector<bool> seen(rows.size(), false);
  while (!stack.empty()) {
    std::size_t i = stack.back();
    stack.pop_back();
    // seen keeps any row from being emitted twice; a row is moved out of rows only on its first
    // visit.
    if (seen[i]) continue;
    seen[i] = true;
    ordered.push_back(std::move(rows[i]));
    if (auto it = children.find(ordered.back().id); it != children.end()) {
      stack.insert(stack.end(), it->second.rbegin(), it->second.rend());
    }
  }
  return ordered;
}

std::vector<domain::Assignment> Activities::read_assignments(std::int64_t activity_id) {
  std::vector<domain::Assignment> out;
  auto s = conn_.query(
      "SELECT area_id, percentage FROM activity_areas WHERE activity_id = ? ORDER BY position",
      activity_id);
  while (s.next()) out.push_back({s.int64(0), s.integer(1)});
  return out;
}

std::optional<ActivityRow> Activities::find(std::int64_t user_id, std::int64_t id) {
  static const std::string sql =
      std::string("SELECT ") + kColumns + " FROM activities WHERE user_id = ? AND id = ?";
  std::optional<ActivityRow> row;
  {
    auto s = conn_.query(sql, user_id, id);
    // When the user has no such activity, no row is returned and the assignment query is not run.
    if (!s.next()) return std::nullopt;
    row = read_activity(s);
  }
  // Runs after the first statement's scope has ended, so only one statement is open on the
  // connection at a time.
  row->assignments = read_assignments(id);
  return row;
}

std::map<std::int64_t, std::optional<std::int64_t>> Activities::parents(std::int64_t user_id) {
  std::map<std::int64_t, std::optional<std::int64_t>> out;
  auto s = conn_.query("SELECT id, parent_id FROM activities WHERE user_id = ?", user_id);
  while (s.next()) out[s.int64(0)] = s.optional_int64(1);
  return out;
}

std::vector<domain::Ordered> Activities::siblings(std::int64_t user_id,
                                                  std::optional<std::int64_t> parent_id) {
  // Sibling orders are read to be rewritten: writers of one user's lists take turns.
  conn_.lock_user(user_id);
  std::vector<domain::Ordered> out;
  // IS NOT DISTINCT FROM lets a null parent_id select the top-level activities, which a plain =
  // would never match.
  auto s = conn_.query(
      "SELECT id, sort_order FROM activities WHERE user_id = ? AND parent_id IS NOT DISTINCT FROM "
      "?",
      user_id, parent_id);
  while (s.next()) out.push_back({s.int64(0), s.int64(1)});
  return out;
}

std::int64_t Activities::create(std::int64_t user_id, const ActivityFields& f, std::int64_t now) {
  conn_.lock_user(user_id);
  // The new sort_order is the current sibling count, taken inside the same statement: with
  // siblings at 0, 1 and 2, the activity gets 3. Parameters ?1, ?2 and ?8 are reused, so
  // created_at and updated_at start equal.
  conn_.run(
      "INSERT INTO activities (user_id, parent_id, name, icon, icon_color, sort_order, trackable, "
      "goal, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, "
      "(SELECT COUNT(*) FROM activities WHERE user_id = ?1 AND parent_id IS NOT DISTINCT FROM ?2), "
      "?6, ?7, ?8, ?8)",
      user_id, f.parent_id, f.name, f.icon, f.icon_color, f.trackable, f.goal_json, now);
  std::int64_t id = conn_.last_insert_id();
  set_assignments(id, f.assignments);
  return id;
}

void Activities::update(std::int64_t user_id, std::int64_t id, const ActivityFields& f,
                        std::int64_t now) {
  conn_.lock_user(user_id);
  conn_.run(
      "UPDATE activities SET name = ?, icon = ?, icon_color = ?, trackable = ?, goal = ?, "
      "updated_at = ? WHERE id = ?",
      f.name, f.icon, f.icon_color, f.trackable, f.goal_json, now, id);
  // The parent is read after the field update, and only a change of parent moves the activity.
  std::optional<std::int64_t> current_parent;
  {
    auto s = conn_.query("SELECT parent_id FROM activities WHERE id = ?", id);
    if (s.next()) current_parent = s.optional_int64(0);
  }
  if (current_parent != f.parent_id) {
    // The count is taken before the move, so the activity lands after its new siblings: a parent
    // with two children gives order 2.
    auto count = static_cast<std::int64_t>(siblings(user_id, f.parent_id).size());
    set_parent(id, f.parent_id, count);
  }
  set_assignments(id, f.assignments);
}

void Activities::set_assignments(std::int64_t id,
                                 const std::vector<domain::Assignment>& assignments) {
  // Assignments are replaced wholesale, and an empty list leaves the activity with none.
  conn_.run("DELETE FROM activity_areas WHERE activity_id = ?", id);
  for (std::size_t i = 0; i < assignments.size(); ++i) {
    conn_.run(
        "INSERT INTO activity_areas (activity_id, area_id, percentage, position) VALUES (?, ?, ?, "
        "?)",
        id, assignments[i].area_id, assignments[i].percentage, static_cast<std::int64_t>(i));
  }
}

void Activities::set_parent(std::int64_t id, std::optional<std::int64_t> parent_id,
                            std::int64_t order) {
  conn_.run("UPDATE activities SET parent_id = ?, sort_order = ? WHERE id = ?", parent_id, order,
            id);
}

void Activities::renumber(const std::vector<std::int64_t>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The position in ids becomes the new order, 0 to n-1. The sort_order <> ? condition skips
    // rows whose order is already right.
    conn_.run("UPDATE activities SET sort_order = ? WHERE id = ? AND sort_order <> ?",
              static_cast<std::int64_t>(i), ids[i], static_cast<std::int64_t>(i));
  }
}

std::int64_t Activities::entry_count(std::int64_t id) {
  auto s = conn_.query("SELECT COUNT(*) FROM time_entries WHERE activity_id = ?", id);
  // COUNT answers a row, and the 0 fallback covers a statement that yields none.
  return s.next() ? s.int64(0) : 0;
}

void Activities::remove(std::int64_t id) {
  // Entries are deleted before the activity row they refer to.
  conn_.run("DELETE FROM time_entries WHERE activity_id = ?", id);
  conn_.run("DELETE FROM activities WHERE id = ?", id);
}

}  // namespace hourloom::server::db
