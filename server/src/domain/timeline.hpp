#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hourloom::server::domain::timeline {

// One time entry of a user; no end while it runs. Instants in ms since the epoch.
struct Entry {
  std::int64_t id = 0;
  std::int64_t activity_id = 0;
  std::int64_t start = 0;
  std::optional<std::int64_t> end;

  bool running() const { return !end.has_value(); }
  std::int64_t end_or(std::int64_t now) const { return end.value_or(std::max(now, start)); }
  bool operator==(const Entry&) const = default;
};

// The changes an edit makes. Applied in this order: removals, updates, then the new entry, so
// that at no step two entries run at once.
struct Plan {
  std::vector<std::int64_t> removed;
  std::vector<Entry> updated;    // full new state of each changed entry
  std::optional<Entry> created;  // id 0 until stored
};

// A refused edit: the message, and the request field it belongs to (empty: a general refusal).
struct Refusal {
  std::string field;
  std::string message;
};

enum class Boundary { kStart, kEnd };

struct AdjustResult {
  Plan plan;
  std::optional<std::int64_t> adjacent_id;  // the neighbour whose edge moved, if any
};

struct MergeResult {
  Plan plan;
  std::int64_t entry_id = 0;  // 0: the plan's new entry
  std::vector<std::int64_t> merged_ids;
};

// `around` holds the user's entries near the edit (every entry that overlaps or touches the
// range involved), in any order. Every rule keeps the timeline free of overlaps (touching is
// fine) with at most one running entry, provided it was so before.

// Moves one edge of an entry. A touching neighbour's edge moves with it; entries the new range
// covers completely are removed and one it covers in part is trimmed. An end in the future is
// clamped to now; the end of a running entry cannot be moved; an entry keeps at least a second.
std::variant<AdjustResult, Refusal> adjust_boundary(const std::vector<Entry>& around,
                                                    std::int64_t entry_id, Boundary boundary,
                                                    std::int64_t new_time, std::int64_t now);

// Gives an entry another activity; touching neighbours of that activity merge into it (it keeps
// its id, spans them all, and runs if one of them ran).
std::variant<MergeResult, Refusal> replace_activity(const std::vector<Entry>& around,
                                                    std::int64_t entry_id,
                                                    std::int64_t new_activity_id);

// Cuts an entry at `split_time` (strictly inside it; before now for the running one). The first
// part keeps id and activity; the second is new, with the new activity, and runs if the
// original ran.
std::variant<Plan, Refusal> split_entry(const std::vector<Entry>& around, std::int64_t entry_id,
                                        std::int64_t split_time, std::int64_t new_activity_id,
                                        std::int64_t now);

// Adds a finished entry by hand; it may not overlap another, may not end in the future, and
// absorbs touching neighbours of the same activity.
std::variant<MergeResult, Refusal> create_entry(const std::vector<Entry>& around,
                                                std::int64_t activity_id, std::int64_t start,
                                                std::int64_t end, std::int64_t now);

// Changes an entry's activity or times without merging (a plain update).
std::variant<Plan, Refusal> update_entry(const std::vector<Entry>& around, Entry changed,
                                         std::int64_t now);

// The running entry ends now (never before its own start).
Entry finish(Entry running, std::int64_t now);

// Whether entries overlap (touching allowed) or more than one runs; for checks and tests.
bool consistent(std::vector<Entry> entries);

}  // namespace hourloom::server::domain::timeline
