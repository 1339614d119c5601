/*
 * Checks and plans edits to a user's time entries without storing anything. Each public function
 * takes the nearby entries, validates the request and returns either a Refusal or a Plan of
 * removals, updates and at most one new entry. Overlap tests use reach, which treats a running
 * entry as reaching forever. absorb_touching merges neighbours of the same activity whose edges
 * meet; replace_activity and create_entry use it. adjust_boundary moves, trims or removes
 * neighbours so the moved edge never overlaps them, and consistent checks a sorted copy of a
 * timeline for the invariants these plans keep.
 */
#include "domain/timeline.hpp"

#include <algorithm>
#include <limits>
#include <map>

namespace hourloom::server::domain::timeline {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

// Linear search; the first entry with the id is returned.
const Entry* find(const std::vector<Entry>& entries, std::int64_t id) {
  for (const auto& e : entries) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

// The end used for overlap tests: a running entry reaches forward without limit.
std::int64_t reach(const Entry& e) {
  return e.end.value_or(kForever);
}

Refusal not_found() {
  return {"entry_id", "Time entry not found."};
}

// Grows `merged` over touching entries of its activity on both sides, transitively.
std::vector<std::int64_t> absorb_touching(const std::vector<Entry>& around, Entry& merged,
                                          std::int64_t self_id) {
  std::vector<std::int64_t> absorbed;
  // Passes repeat until one adds nothing, so chains are followed: merged [10,20] with [20,30] and
  // [30,40] of its activity grows to [10,30] and then to [10,40].
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& e : around) {
      if (e.id == self_id || e.activity_id != merged.activity_id ||
          std::find(absorbed.begin(), absorbed.end(), e.id) != absorbed.end()) {
        continue;
      }
      // Only exactly equal edges count as touching; a running merged entry has no end, so nothing
      // after it is absorbed.
      bool before = e.end && *e.end == merged.start;
      bool after = merged.end && e.start == *merged.end;
      if (!before && !after) continue;
      absorbed.push_back(e.id);
      merged.start = std::min(merged.start, e.start);
      // If either side runs, the merged entry runs too.
      merged.end = (merged.running() || e.running()) ? std::nullopt
                                                     : std::optional(std::max(*merged.end, *e.end));
      grew = true;
    }
  }
  std::sort(absorbed.begin(), absorbed.end());
  return absorbed;
}

}  // namespace

Entry finish(Entry running, std::int64_t now) {
  // The end is at least start + 1, so the finished entry still ends strictly after it starts, as
  // consistent requires.
  running.end = std::max(now, running.start + 1);
  return running;
}

bool consistent(std::vector<Entry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.start < b.start; });
  int running = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (e.running()) ++running;
    if (e.end && *e.end <= e.start) return false;
    // Once the entries are sorted by start, checking each one against the next is enough; a
    // running entry reaches forever, so any entry after it fails here.
    if (i + 1 < entries.size() && reach(e) > entries[i + 1].start) return false;
    if (e.running() && i + 1 != entries.size()) return false;
  }
  return running <= 1;
}

std::variant<AdjustResult, Refusal> adjust_boundary(const std::vector<Entry>& around,
                                                    std::int64_t entry_id, Boundary boundary,
                                                    std::int64_t new_time, std::int64_t now) {
  const Entry* found = find(around, entry_id);
  if (!found) return not_found();
  Entry entry = *found;
  AdjustResult result;

  if (boundary == Boundary::kEnd) {
    if (entry.running()) return Refusal{"boundary", "The end of a running entry cannot be moved."};
    // A future end is clamped first, so the one-second minimum applies to the clamped time.
    new_time = std::min(new_time, now);
    if (new_time < entry.start + kSecond) {
      return Refusal{"new_time",
                     "An entry must keep at least one second; the end cannot move there."};
    }
    const std::int64_t old_end = *entry.end;
    for (const auto& e : around) {
      // Entries that start before the old end lie before this entry and are left alone.
      if (e.id == entry.id || e.start < old_end) continue;  // only entries after this one
      // Example: entry [0, 100,000] with neighbour [100,000, 200,000]. A new end of 60,000 moves
      // the neighbour's start to 60,000; 150,000 trims it to [150,000, 200,000]; 250,000 removes
      // it.
      if (e.start == old_end && new_time < old_end) {
        // A touching neighbour follows the edge back.
        Entry moved = e;
        moved.start = new_time;
        result.plan.updated.push_back(moved);
        result.adjacent_id = e.id;
      } else if (e.start < new_time) {
        // A running neighbour reaches forever, so in this branch it is always trimmed, never
        // removed.
        if (reach(e) <= new_time) {
          result.plan.removed.push_back(e.id);
        } else {
          Entry trimmed = e;
          trimmed.start = new_time;
          result.plan.updated.push_back(trimmed);
          result.adjacent_id = e.id;
        }
      }
    }
    entry.end = new_time;
  } else {
    // There is no lower bound: the start may move back over earlier entries, which the loop below
    // trims or removes. For a running entry the limit is one second before now.
    const std::int64_t limit = entry.end_or(now) - kSecond;
    if (new_time > limit) {
      return Refusal{"new_time",
                     "An entry must keep at least one second; the start cannot move there."};
    }
    const std::int64_t old_start = entry.start;
    for (const auto& e : around) {
      // Running entries have no end and, in a consistent timeline, none lies before this one; they
      // are skipped along with entries that end after the old start.
      if (e.id == entry.id || !e.end || *e.end > old_start) continue;  // only entries before
      // Example: entry [100,000, 200,000] with neighbour [0, 100,000]. A new start of 150,000
      // moves the neighbour's end to 150,000; 50,000 trims it to [0, 50,000]; 0 removes it.
      if (*e.end == old_start && new_time > old_start) {
        Entry moved = e;
        moved.end = new_time;
        result.plan.updated.push_back(moved);
        result.adjacent_id = e.id;
      } else if (*e.end > new_time) {
        if (e.start >= new_time) {
          result.plan.removed.push_back(e.id);
        } else {
          Entry trimmed = e;
          trimmed.end = new_time;
          result.plan.updated.push_back(trimmed);
          result.adjacent_id = e.id;
        }
      }
    }
    entry.start = new_time;
  }
  // Removed ids are sorted, and the edited entry goes first among the updates, ahead of any
  // neighbour.
  std::sort(result.plan.removed.begin(), result.plan.removed.end());
  result.plan.updated.insert(result.plan.updated.begin(), entry);
  return result;
}

std::variant<MergeResult, Refusal> replace_activity(const std::vector<Entry>& around,
                                                    std::int64_t entry_id,
                                                    std::int64_t new_activity_id) {
  const Entry* found = find(around, entry_id);
  if (!found) return not_found();
  Entry merged = *found;
  // Only entries of the new activity can be absorbed; the entry keeps its own id and grows to
  // cover them.
  merged.activity_id = new_activity_id;
  MergeResult result;
  result.merged_ids = absorb_touching(around, merged, merged.id);
  result.entry_id = merged.id;
  result.plan.removed = result.merged_ids;
  result.plan.updated.push_back(merged);
  return result;
}

std::variant<Plan, Refusal> split_entry(const std::vector<Entry>& around, std::int64_t entry_id,
                                        std::int64_t split_time, std::int64_t new_activity_id,
                                        std::int64_t now) {
  const Entry* found = find(around, entry_id);
  if (!found) return not_found();
  const Entry& entry = *found;
  // For a running entry end_or(now) is now (or its start, if that is later), so the cut must fall
  // before now.
  if (split_time <= entry.start || split_time >= entry.end_or(now)) {
    return Refusal{"split_time", entry.running()
                                     ? "The split time must lie between the entry's start and now."
                                     : "The split time must lie inside the entry."};
  }
  Plan plan;
  Entry first = entry;
  first.end = split_time;
  // Takes over the original end, so the new part runs if the original ran. Shrinking the first
  // part before creating this one keeps the two from overlapping.
  Entry second{0, new_activity_id, split_time, entry.end};
  plan.updated.push_back(first);
  plan.created = second;
  return plan;
}

std::variant<MergeResult, Refusal> create_entry(const std::vector<Entry>& around,
                                                std::int64_t activity_id, std::int64_t start,
                                                std::int64_t end, std::int64_t now) {
  if (end <= start) return Refusal{"end_time", "The end must be after the start."};
  if (end > now) return Refusal{"end_time", "The end cannot be in the future."};
  for (const auto& e : around) {
    // Half-open test, so an entry that ends exactly at `start` or starts exactly at `end` only
    // touches it; such entries may be absorbed below.
    if (e.start < end && reach(e) > start)
      return Refusal{"", "The new entry overlaps an existing entry."};
  }
  Entry merged{0, activity_id, start, end};
  MergeResult result;
  // Self id 0 stands for the entry not yet stored; entry_id stays 0 to point at the plan's new
  // entry.
  result.merged_ids = absorb_touching(around, merged, 0);
  result.plan.removed = result.merged_ids;
  result.plan.created = merged;
  return result;
}

std::variant<Plan, Refusal> update_entry(const std::vector<Entry>& around, Entry changed,
                                         std::int64_t now) {
  const Entry* found = find(around, changed.id);
  if (!found) return not_found();
  // A running entry stays running and a finished one stays finished; stopping goes through finish
  // instead.
  if (found->running() && changed.end) {
    return Refusal{"end_time", "A running entry is ended by stopping it."};
  }
  if (!found->running() && !changed.end)
    return Refusal{"end_time", "A finished entry needs an end."};
  if (changed.end && *changed.end > now)
    return Refusal{"end_time", "The end cannot be in the future."};
  if (changed.running() && changed.start > now)
    return Refusal{"start_time", "The start cannot be in the future."};
  if (changed.end && *changed.end <= changed.start)
    return Refusal{"end_time", "The end must be after the start."};
  for (const auto& e : around) {
    // A running changed entry reaches forever, so any later entry other than itself refuses the
    // update.
    if (e.id != changed.id && e.start < reach(changed) && reach(e) > changed.start) {
      return Refusal{"", "The entry would overlap another entry."};
    }
  }
  // Only the changed entry is updated; touching neighbours of the same activity are not merged.
  return Plan{{}, {changed}, std::nullopt};
}

}  // namespace hourloom::server::domain::timeline
