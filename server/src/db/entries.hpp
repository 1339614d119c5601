#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.hpp"
#include "domain/timeline.hpp"

namespace hourloom::server::db {

// An entry with what answers show of its activity.
struct EntryView {
  domain::timeline::Entry entry;
  std::string activity_name;
  std::optional<std::string> activity_icon;
  std::optional<std::string> activity_icon_color;
};

class Entries {
 public:
  explicit Entries(Connection& conn) : conn_(conn) {}

  std::optional<domain::timeline::Entry> find(std::int64_t user_id, std::int64_t id);
  std::optional<domain::timeline::Entry> running(std::int64_t user_id);
  // The latest end of the user's finished entries, if any.
  std::optional<std::int64_t> latest_end(std::int64_t user_id);
  // Entries that overlap or touch [from, to] (running ones reach forward without limit).
  std::vector<domain::timeline::Entry> around(std::int64_t user_id, std::int64_t from,
                                              std::int64_t to);
  // Time per activity inside [from, to), the running entry counted up to now.
  std::map<std::int64_t, std::int64_t> time_by_activity(std::int64_t user_id, std::int64_t from,
                                                        std::int64_t to, std::int64_t now,
                                                        bool finished_only = false);

  // Applies an edit: removals, then updates, then the new entry, whose id it answers (or 0).
  std::int64_t apply(std::int64_t user_id, const domain::timeline::Plan& plan, std::int64_t now);

  // Stores a new entry as it is (no rule checked) and answers its id.
  std::int64_t add(std::int64_t user_id, const domain::timeline::Entry& entry, std::int64_t now);

  // Stores many new entries as they are (no rule checked), in few statements: one per chunk
  // of rows on SQLite, one per array of rows on PostgreSQL (a round trip each).
  void add_many(std::int64_t user_id, const std::vector<domain::timeline::Entry>& entries,
                std::int64_t now);

  std::optional<EntryView> view(std::int64_t user_id, std::int64_t id);
  // Entries overlapping [from, to), latest first; optionally of one activity.
  std::vector<EntryView> overlapping(std::int64_t user_id, std::int64_t from, std::int64_t to,
                                     std::optional<std::int64_t> activity_id = std::nullopt);
  std::vector<EntryView> all(std::int64_t user_id, std::optional<std::int64_t> activity_id);
  // Distinct activity ids, most recently started first.
  std::vector<std::int64_t> recent_activities(std::int64_t user_id, int limit);
  void remove_all(std::int64_t user_id);

 private:
  Connection& conn_;
};

}  // namespace hourloom::server::db
