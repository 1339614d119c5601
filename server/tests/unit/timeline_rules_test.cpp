/*
 * Table-driven tests of the timeline rules. Each case builds entries from minute-based rows and
 * runs one rule: adjust_boundary, replace_activity, split_entry or create_entry. It then either
 * checks which field the Refusal blames, or applies the returned Plan with after() and compares
 * the rendered timeline. A Plan is applied by dropping the removed ids, overwriting entries whose
 * id matches an updated one, then appending the created entry, and the result must pass
 * consistent(). The last test feeds 20,000 seeded random edits through the same steps and asserts
 * consistency after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "domain/timeline.hpp"

namespace hourloom::server::domain::timeline {
namespace {

// Times in the tables are minutes; -1 as an end means running. "now" is minute 1000 unless a
// table says otherwise.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kNow = 1000 * kMinute;
// Marks a running entry in a Row's end; entries() turns it into an empty end rather than -1
// minutes.
constexpr int kRunning = -1;

// One table row in whole minutes; entries() scales start and end to milliseconds.
struct Row {
  std::int64_t id;
  std::int64_t activity;
  int start;
  int end;
};

// Builds Entry values in row order, e.g. {1, 7, 0, 60} becomes id 1, activity 7, start 0 ms, end
// 3,600,000 ms.
std::vector<Entry> entries(std::initializer_list<Row> rows) {
  std::vector<Entry> out;
  for (const auto& r : rows) {
    out.push_back(
        {r.id, r.activity, r.start * kMinute,
         r.end == kRunning ? std::nullopt : std::optional<std::int64_t>(r.end * kMinute)});
  }
  return out;
}

// The timeline after a plan, as "id:activity:start-end" in start order (new entries as id 0).
std::vector<std::string> after(std::vector<Entry> list, const Plan& plan) {
  // Removal comes first, so an id that is both removed and updated ends up removed; updates then
  // replace each entry with the same id whole.
  std::erase_if(list, [&](const Entry& e) {
    return std::find(plan.removed.begin(), plan.removed.end(), e.id) != plan.removed.end();
  });
  for (const auto& u : plan.updated) {
    for (auto& e : list) {
      if (e.id == u.id) e = u;
    }
  }
  // The created entry keeps whatever id the plan gave it, which the expectations show as 0.
  if (plan.created) list.push_back(*plan.created);
  // Each plan's full result is checked for consistency, so a test fails here even if the rendered
  // strings happen to match.
  EXPECT_TRUE(consistent(list));
  std::sort(list.begin(), list.end(),
            [](const Entry& a, const Entry& b) { return a.start < b.start; });
  std::vector<std::string> out;
  for (const auto& e : list) {
    // Prints whole minutes as a bare number and anything else in seconds, e.g. 1,800,000 ms gives
    // "30" but 90,500 ms gives "90s".
    auto minutes = [](std::int64_t ms) {
      return ms % kMinute ? std::to_string(ms / 1000) + "s" : std::to_string(ms / kMinute);
    };
    out.push_back(std::to_string(e.id) + ":" + std::to_string(e.activity_id) + ":" +
                  minutes(e.start) + "-" + (e.end ? minutes(*e.end) : "run"));
  }
  return out;
}

using Strings = std::vector<std::string>;

// "now" is minute 2000 here, so that entries past minute 1000 are in the past.
TEST(TimelineRules, AdjustBoundary) {
  // Each case names the entry and edge to move, the target minute, the rendered result, the
  // neighbour the rule reports as adjusted (none when the move only reaches a gap) and the ids it
  // removes.
  struct Case {
    const char* name;
    std::vector<Entry> before;
    std::int64_t id;
    Boundary edge;
    std::int64_t minute;
    Strings expected;
    std::optional<std::int64_t> adjacent;
    std::vector<std::int64_t> removed;
  };
  const auto kEnd = Boundary::kEnd, kStart = Boundary::kStart;
  const Case cases[] = {
      {"end earlier, alone", entries({{1, 7, 0, 60}}), 1, kEnd, 30, {"1:7:0-30"}, {}, {}},
      {"end earlier drags a touching neighbour",
       entries({{1, 7, 0, 60}, {2, 8, 60, 120}}),
       1,
       kEnd,
       30,
       {"1:7:0-30", "2:8:30-120"},
       2,
       {}},
      {"end later into a gap",
       entries({{1, 7, 0, 60}, {2, 8, 90, 120}}),
       1,
       kEnd,
       80,
       {"1:7:0-80", "2:8:90-120"},
       {},
       {}},
      {"end later trims a neighbour",
       entries({{1, 7, 0, 60}, {2, 8, 90, 120}}),
       1,
       kEnd,
       100,
       {"1:7:0-100", "2:8:100-120"},
       2,
       {}},
      {"end across one neighbour, trimming the next",
       entries({{1, 7, 0, 60}, {2, 8, 60, 90}, {3, 9, 90, 150}}),
       1,
       kEnd,
       120,
       {"1:7:0-120", "3:9:120-150"},
       3,
       {2}},
      {"end across two neighbours into a gap",
       entries({{1, 7, 0, 60}, {2, 8, 60, 90}, {3, 9, 90, 100}, {4, 7, 110, 150}}),
       1,
       kEnd,
       105,
       {"1:7:0-105", "4:7:110-150"},
       {},
       {2, 3}},
      {"end into the running entry",
       entries({{1, 7, 0, 60}, {2, 8, 60, kRunning}}),
       1,
       kEnd,
       70,
       {"1:7:0-70", "2:8:70-run"},
       2,
       {}},
      {"end in the future is clamped to now",
       entries({{1, 7, 1900, 1950}}),
       1,
       kEnd,
       5000,
       {"1:7:1900-2000"},
       {},
       {}},
      {"start earlier across a neighbour",
       entries({{1, 7, 0, 30}, {2, 8, 40, 60}, {3, 9, 60, 100}}),
       3,
       kStart,
       20,
       {"1:7:0-20", "3:9:20-100"},
       1,
       {2}},
      {"start later drags a touching neighbour",
       entries({{1, 7, 0, 60}, {2, 8, 60, 120}}),
       2,
       kStart,
       90,
       {"1:7:0-90", "2:8:90-120"},
       1,
       {}},
      {"start of the running entry",
       entries({{1, 7, 0, 60}, {2, 8, 60, kRunning}}),
       2,
       kStart,
       30,
       {"1:7:0-30", "2:8:30-run"},
       1,
       {}},
      {"entries over midnight keep their shape",
       entries({{1, 7, 1380, 1500}, {2, 8, 1500, 1560}}),
       2,
       kStart,
       1440,
       {"1:7:1380-1440", "2:8:1440-1560"},
       1,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Target minutes are scaled to milliseconds, and "now" is passed as 2 * kNow, so the future
    // case clamps the end from minute 5000 to 2000.
    auto result = adjust_boundary(c.before, c.id, c.edge, c.minute * kMinute, 2 * kNow);
    // On an unexpected refusal the assertion prints the refusal's message to show why.
    ASSERT_TRUE(std::holds_alternative<AdjustResult>(result)) << std::get<Refusal>(result).message;
    const auto& r = std::get<AdjustResult>(result);
    EXPECT_EQ(after(c.before, r.plan), c.expected);
    EXPECT_EQ(r.adjacent_id, c.adjacent);
    // Removed ids are compared as an ordered vector, so the rule must report them in the order the
    // table lists them, e.g. {2, 3}.
    EXPECT_EQ(r.plan.removed, c.removed);
  }
}

TEST(TimelineRules, AdjustBoundaryRefusals) {
  // Unlike the other tables, at_ms is in milliseconds, so sub-minute times such as 999 can be
  // expressed; field is the name the Refusal must blame.
  struct Case {
    const char* name;
    std::vector<Entry> before;
    std::int64_t id;
    Boundary edge;
    std::int64_t at_ms;
    const char* field;
  };
  const Case cases[] = {
      {"end of a running entry", entries({{1, 7, 900, kRunning}}), 1, Boundary::kEnd, 950 * kMinute,
       "boundary"},
      {"end onto the start", entries({{1, 7, 0, 60}}), 1, Boundary::kEnd, 0, "new_time"},
      {"end before the start", entries({{1, 7, 10, 60}}), 1, Boundary::kEnd, 0, "new_time"},
      {"end leaving less than a second", entries({{1, 7, 0, 60}}), 1, Boundary::kEnd, 999,
       "new_time"},
      {"start past the end", entries({{1, 7, 0, 60}}), 1, Boundary::kStart, 61 * kMinute,
       "new_time"},
      {"start of the running entry after now", entries({{1, 7, 900, kRunning}}), 1,
       Boundary::kStart, kNow, "new_time"},
      {"someone else's or a missing entry", entries({{1, 7, 0, 60}}), 9, Boundary::kEnd,
       30 * kMinute, "entry_id"},
  };
  for (const auto& c : cases) {
    // Here "now" is minute 1000 itself, so moving a running entry's start to exactly now is
    // refused.
    auto result = adjust_boundary(c.before, c.id, c.edge, c.at_ms, kNow);
    ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << c.name;
    EXPECT_EQ(std::get<Refusal>(result).field, c.field) << c.name;
  }
  // Exactly one second is enough.
  EXPECT_TRUE(std::holds_alternative<AdjustResult>(
      adjust_boundary(entries({{1, 7, 0, 60}}), 1, Boundary::kEnd, 1000, kNow)));
}

TEST(TimelineRules, ReplaceActivityMergesTouchingNeighbours) {
  // merged holds the ids the rule reports folding into the edited entry, which keeps its own id
  // (checked below) and takes the combined span.
  struct Case {
    const char* name;
    std::vector<Entry> before;
    std::int64_t id;
    std::int64_t activity;
    Strings expected;
    std::vector<std::int64_t> merged;
  };
  const Case cases[] = {
      {"no neighbour of that activity",
       entries({{1, 7, 0, 60}, {2, 8, 60, 120}}),
       1,
       9,
       {"1:9:0-60", "2:8:60-120"},
       {}},
      {"both sides",
       entries({{1, 8, 0, 60}, {2, 7, 60, 90}, {3, 8, 90, 120}}),
       2,
       8,
       {"2:8:0-120"},
       {1, 3}},
      {"a chain",
       entries({{1, 8, 0, 30}, {2, 8, 30, 60}, {3, 7, 60, 90}}),
       3,
       8,
       {"3:8:0-90"},
       {1, 2}},
      {"the running neighbour",
       entries({{1, 7, 0, 60}, {2, 8, 60, kRunning}}),
       1,
       8,
       {"1:8:0-run"},
       {2}},
      {"a gap stops the merge",
       entries({{1, 8, 0, 50}, {2, 7, 60, 90}}),
       2,
       8,
       {"1:8:0-50", "2:8:60-90"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = replace_activity(c.before, c.id, c.activity);
    ASSERT_TRUE(std::holds_alternative<MergeResult>(result));
    const auto& r = std::get<MergeResult>(result);
    // Case "both sides": entry 2 becomes activity 8 and absorbs 1 (0-60) and 3 (90-120), leaving a
    // single entry 2 from 0 to 120.
    EXPECT_EQ(after(c.before, r.plan), c.expected);
    EXPECT_EQ(r.merged_ids, c.merged);
    EXPECT_EQ(r.entry_id, c.id);
  }
}

// A finished entry split at minute 20 keeps 0-20, and a new entry of activity 8 takes 20-60; a
// running entry split at 950 leaves the new part running.
TEST(TimelineRules, SplitEntry) {
  auto finished = entries({{1, 7, 0, 60}});
  auto split = split_entry(finished, 1, 20 * kMinute, 8, kNow);
  ASSERT_TRUE(std::holds_alternative<Plan>(split));
  EXPECT_EQ(after(finished, std::get<Plan>(split)), (Strings{"1:7:0-20", "0:8:20-60"}));

  auto running = entries({{1, 7, 900, kRunning}});
  split = split_entry(running, 1, 950 * kMinute, 8, kNow);
  ASSERT_TRUE(std::holds_alternative<Plan>(split));
  EXPECT_EQ(after(running, std::get<Plan>(split)), (Strings{"1:7:900-950", "0:8:950-run"}));

  // Refused split points are a finished entry's own start or end (0, 60) or a time beyond it (61),
  // and for the running entry "now" (1000) or later; every one must blame split_time.
  for (auto [list, at] :
       {std::pair{finished, 0}, {finished, 60}, {finished, 61}, {running, 1000}, {running, 1001}}) {
    auto refused = split_entry(list, 1, at * kMinute, 8, kNow);
    ASSERT_TRUE(std::holds_alternative<Refusal>(refused)) << at;
    EXPECT_EQ(std::get<Refusal>(refused).field, "split_time");
  }
}

TEST(TimelineRules, CreateEntry) {
  // Every creation here is for activity 7; merged lists the neighbours of that activity that the
  // new entry absorbs.
  struct Case {
    const char* name;
    std::vector<Entry> before;
    int start, end;
    Strings expected;
    std::vector<std::int64_t> merged;
  };
  const Case cases[] = {
      {"into a gap between other activities",
       entries({{1, 8, 0, 60}, {2, 9, 120, 180}}),
       60,
       120,
       {"1:8:0-60", "0:7:60-120", "2:9:120-180"},
       {}},
      {"merging both sides",
       entries({{1, 7, 0, 60}, {2, 7, 120, 180}}),
       60,
       120,
       {"0:7:0-180"},
       {1, 2}},
      {"before the running entry of the same activity",
       entries({{1, 7, 500, kRunning}}),
       400,
       500,
       {"0:7:400-run"},
       {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Case "merging both sides": 60-120 touches activity 7 on both sides, so the result is one new
    // entry from 0 to 180, and entries 1 and 2 are removed.
    auto result = create_entry(c.before, 7, c.start * kMinute, c.end * kMinute, kNow);
    ASSERT_TRUE(std::holds_alternative<MergeResult>(result)) << std::get<Refusal>(result).message;
    const auto& r = std::get<MergeResult>(result);
    EXPECT_EQ(after(c.before, r.plan), c.expected);
    EXPECT_EQ(r.merged_ids, c.merged);
  }

  struct Refused {
    const char* name;
    std::vector<Entry> before;
    int start, end;
    const char* field;
  };
  // Overlaps are expected with an empty field name, while a bad span or an end past "now"
  // (990-1010 against minute 1000) blames end_time.
  const Refused refusals[] = {
      {"overlap", entries({{1, 8, 0, 60}}), 50, 70, ""},
      {"covering", entries({{1, 8, 20, 30}}), 10, 40, ""},
      {"overlapping the running entry", entries({{1, 8, 500, kRunning}}), 450, 600, ""},
      {"overlapping the running entry by a minute", entries({{1, 8, 500, kRunning}}), 450, 501, ""},
      {"end before start", {}, 70, 50, "end_time"},
      {"empty", {}, 50, 50, "end_time"},
      {"in the future", {}, 990, 1010, "end_time"},
  };
  for (const auto& c : refusals) {
    auto result = create_entry(c.before, 7, c.start * kMinute, c.end * kMinute, kNow);
    ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << c.name;
    EXPECT_EQ(std::get<Refusal>(result).field, c.field) << c.name;
  }
}

// Touching entries and a gap before the single running entry pass; a one-minute overlap, a running
// entry followed by another entry, two running entries and a zero-length entry all fail.
TEST(TimelineRules, ConsistencyCheck) {
  EXPECT_TRUE(consistent(entries({{1, 7, 0, 60}, {2, 7, 60, 90}, {3, 7, 95, kRunning}})));
  EXPECT_FALSE(consistent(entries({{1, 7, 0, 61}, {2, 7, 60, 90}})));
  EXPECT_FALSE(consistent(entries({{1, 7, 0, kRunning}, {2, 7, 60, 90}})));
  EXPECT_FALSE(consistent(entries({{1, 7, 0, kRunning}, {2, 7, 60, kRunning}})));
  EXPECT_FALSE(consistent(entries({{1, 7, 60, 60}})));
}

}  // namespace
}  // namespace hourloom::server::domain::timeline

namespace hourloom::server::domain::timeline {
namespace {

// Random edits on a small timeline, each applied as its plan says, keep it consistent.
TEST(TimelineRules, RandomEditsKeepTheTimelineConsistent) {
  // The fixed seed makes every run replay the same edits, so a failure reported at a given step
  // can be reproduced.
  std::mt19937 random(7);
  std::vector<Entry> list;
  // now is in milliseconds and advances by 0 to 2999 ms per step; ids for created entries come
  // from next_id.
  std::int64_t next_id = 1, now = 0;
  // Applies a plan in the same order as after(), but gives each created entry a fresh id so that
  // later edits can address it.
  auto apply = [&](const Plan& plan) {
    std::erase_if(list, [&](const Entry& e) {
      return std::find(plan.removed.begin(), plan.removed.end(), e.id) != plan.removed.end();
    });
    for (const auto& u : plan.updated) {
      for (auto& e : list) {
        if (e.id == u.id) e = u;
      }
    }
    if (plan.created) {
      list.push_back(*plan.created);
      list.back().id = next_id++;
    }
  };
  for (int step = 0; step < 20000; ++step) {
    now += static_cast<std::int64_t>(random() % 3000);
    const Entry* running = nullptr;
    // The last running entry found is used; a consistent list has at most one.
    for (const auto& e : list) {
      if (e.running()) running = &e;
    }
    const std::int64_t activity = 1 + random() % 3;
    // The target and the edit time are random: at lies up to 20 s before now and may fall in any
    // entry or in none.
    const Entry* target = list.empty() ? nullptr : &list[random() % list.size()];
    const std::int64_t at = now - static_cast<std::int64_t>(random() % 20000);
    std::string op;
    switch (random() % 6) {
      case 0:
        op = "start";
        // Starting a new entry first finishes the running one at now; the new start is kept at
        // least one millisecond after the old entry's start, which matters when now did not
        // advance.
        if (running) apply(Plan{{}, {finish(*running, now)}, std::nullopt});
        apply(Plan{
            {},
            {},
            Entry{0, activity, running ? std::max(now, running->start + 1) : now, std::nullopt}});
        break;
      case 1:
        op = "adjust";
        if (target) {
          auto r = adjust_boundary(list, target->id,
                                   random() % 2 ? Boundary::kStart : Boundary::kEnd, at, now);
          // Refused edits leave the list unchanged; only accepted plans are applied.
          if (auto* ok = std::get_if<AdjustResult>(&r)) apply(ok->plan);
        }
        break;
      case 2:
        op = "replace";
        if (target) {
          auto r = replace_activity(list, target->id, activity);
          if (auto* ok = std::get_if<MergeResult>(&r)) apply(ok->plan);
        }
        break;
      case 3:
        op = "split";
        if (target) {
          auto r = split_entry(list, target->id, at, activity, now);
          if (auto* ok = std::get_if<Plan>(&r)) apply(*ok);
        }
        break;
      case 4: {
        op = "create";
        // Creates a five-second entry ending at the random time, which may fit a gap, merge with
        // neighbours or be refused.
        auto r = create_entry(list, activity, at - 5000, at, now);
        if (auto* ok = std::get_if<MergeResult>(&r)) apply(ok->plan);
        break;
      }
      default:
        op = "stop";
        if (running) apply(Plan{{}, {finish(*running, now)}, std::nullopt});
    }
    // The message names the operation and the step that first broke consistency.
    ASSERT_TRUE(consistent(list)) << "after " << op << " at step " << step;
  }
}

}  // namespace
}  // namespace hourloom::server::domain::timeline
