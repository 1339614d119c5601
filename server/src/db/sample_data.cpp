/*
 * Fills one account with demonstration data, using the caller's connection. It creates five areas
 * and then the activities in enum order. Each new id goes into `ids`, so a child can point at a
 * parent made before it. Twelve trackable activities go on the tile grid. Finally it replays a
 * per-weekday plan of local clock times as finished entries over the last eight local days. A
 * single `last_end` runs through all days and blocks, and it keeps entries from overlapping.
 */
#include "db/sample_data.hpp"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "db/activities.hpp"
#include "db/areas.hpp"
#include "db/entries.hpp"
#include "db/tile_positions.hpp"
#include "domain/goals.hpp"
#include "domain/time.hpp"

namespace hourloom::server::db {
namespace {

namespace json = boost::json;

// These values index both `kAreas` and `area_ids`, so their order must match `kAreas`.
enum Area { kWork, kHealth, kRelationships, kGrowth, kLeisure };

struct AreaSpec {
  const char* name;
  const char* color;
};
constexpr AreaSpec kAreas[] = {
    {"Work", "#3b82f6"},   {"Health", "#10b981"},  {"Relationships", "#ec4899"},
    {"Growth", "#8b5cf6"}, {"Leisure", "#f59e0b"},
};

// These values index the spec table and `ids`. A parent must come earlier in the enum than its
// children, because the child's creation reads `ids[parent]`. `kActivityCount` (13) is only the
// size.
enum Activity {
  kWorkGroup,
  kDeepWork,
  kMeetings,
  kEmail,
  kExercise,
  kRunning,
  kYoga,
  kSleep,
  kReading,
  kLearning,
  kFamily,
  kFriends,
  kGaming,
  kActivityCount
};

struct ActivitySpec {
  const char* name;
  const char* icon;
  const char* icon_color;  // for "icon:" pictures only
  int parent;              // -1: top level
  bool trackable;
  // Pairs of area and percentage. In the table below each non-empty split sums to 100, and the
  // schema allows 1 to 100 per pair.
  std::vector<std::pair<Area, int>> split;
  const char* goal;  // wire form, or nullptr
};

// The table holds `std::vector` members, so it is a function-local static built on the first call
// rather than a constexpr array.
const ActivitySpec& spec(int i) {
  static const ActivitySpec kActivities[kActivityCount] = {
      {"Work", "icon:briefcase", "#3b82f6", -1, false, {}, nullptr},
      {"Deep work",
       "icon:coding",
       "#3b82f6",
       kWorkGroup,
       true,
       {{kWork, 100}},
       R"({"goalType":"minimum","periodType":"workday","targetMinutes":240})"},
      {"Meetings",
       "icon:meeting",
       "#6366f1",
       kWorkGroup,
       true,
       {{kWork, 100}},
       R"({"goalType":"maximum","periodType":"daily","targetMinutes":120})"},
      {"Email", "icon:mail", "#0ea5e9", kWorkGroup, true, {{kWork, 100}}, nullptr},
      {"Exercise",
       "icon:dumbbell",
       "#10b981",
       -1,
       true,
       {{kHealth, 100}},
       R"({"goalType":"minimum","periodType":"weekly","customSchedule":{"type":"weekly",)"
       R"("schedule":{"monday":45,"wednesday":45,"friday":45,"saturday":60}}})"},
      {"Running", "icon:running", "#22c55e", kExercise, true, {{kHealth, 100}}, nullptr},
      {"Yoga",
       "\xF0\x9F\xA7\x98",
       nullptr,
       kExercise,
       true,
       {{kHealth, 70}, {kGrowth, 30}},
       nullptr},
      {"Sleep",
       "\xF0\x9F\x98\xB4",
       nullptr,
       -1,
       true,
       {{kHealth, 100}},
       R"({"goalType":"minimum","periodType":"daily","targetMinutes":420})"},
      {"Reading",
       "\xF0\x9F\x93\x9A",
       nullptr,
       -1,
       true,
       {{kGrowth, 100}},
       R"({"goalType":"minimum","periodType":"daily","targetMinutes":30})"},
      {"Learning",
       "icon:graduation",
       "#8b5cf6",
       -1,
       true,
       {{kGrowth, 100}},
       R"({"goalType":"exact","periodType":"monthly","customSchedule":{"type":"monthly",)"
       R"("schedule":{"1":60,"15":60,"last":90}}})"},
      {"Family time",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
       nullptr,
       -1,
       true,
       {{kRelationships, 100}},
       R"({"goalType":"minimum","periodType":"weekend","targetMinutes":120})"},
      {"Friends",
       "icon:users",
       "#ec4899",
       -1,
       true,
       {{kRelationships, 60}, {kLeisure, 40}},
       nullptr},
      {"Gaming",
       "icon:gamepad",
       "#f59e0b",
       -1,
       true,
       {{kLeisure, 100}},
       R"({"goalType":"maximum","periodType":"daily","targetMinutes":60})"},
  };
  // The index is not checked; callers pass 0 up to `kActivityCount` - 1.
  return kActivities[i];
}

// Where the trackable activities sit on the tile grid: one row per part of life.
struct Tile {
  Activity activity;
  int col, row;
};
// `kWorkGroup` is left off the grid; it is the one entry with `trackable` false.
constexpr Tile kTiles[] = {
    {kDeepWork, 0, 0}, {kMeetings, 1, 0}, {kEmail, 2, 0},   {kExercise, 0, 1},
    {kRunning, 1, 1},  {kYoga, 2, 1},     {kSleep, 3, 1},   {kReading, 0, 2},
    {kLearning, 1, 2}, {kFamily, 0, 3},   {kFriends, 1, 3}, {kGaming, 2, 3},
};

// A day's plan: activity and local start/end as minutes after midnight.
struct Block {
  Activity activity;
  int start, end;
};

// `iso_weekday` follows ISO numbering, 1 for Monday to 7 for Sunday. Days 6 and 7 take the weekend
// plan: Saturday has Running, Sunday has Yoga plus a Learning block.
std::vector<Block> plan_for(unsigned iso_weekday) {
  const bool weekend = iso_weekday >= 6;
  std::vector<Block> day;
  if (weekend) {
    day = {{kSleep, 0, 8 * 60},
           {iso_weekday == 6 ? kRunning : kYoga, 9 * 60, 10 * 60},
           {kFamily, 10 * 60 + 30, 13 * 60},
           {kFriends, 14 * 60, 16 * 60 + 30},
           {kReading, 17 * 60, 18 * 60},
           {kGaming, 19 * 60, 20 * 60 + 30}};
    if (iso_weekday == 7) day.push_back({kLearning, 20 * 60 + 45, 21 * 60 + 45});
    return day;
  }
  // Odd weekdays 1, 3 and 5 get Running; 2 and 4 get Yoga.
  const bool active_morning = iso_weekday % 2 == 1;  // Monday, Wednesday, Friday
  day = {{kSleep, 0, 6 * 60 + 45},
         {active_morning ? kRunning : kYoga, 7 * 60, 7 * 60 + 40},
         {kEmail, 8 * 60, 8 * 60 + 30},
         {kDeepWork, 8 * 60 + 30, 11 * 60 + 30},
         {kMeetings, 11 * 60 + 30, 12 * 60 + 30},
         {kDeepWork, 13 * 60 + 30, 15 * 60 + 45},
         {kEmail, 15 * 60 + 45, 16 * 60 + 15},
         {kMeetings, 16 * 60 + 15, 17 * 60},
         {kFamily, 18 * 60, 19 * 60 + 15},
         {kReading, 21 * 60, 21 * 60 + 35}};
  if (iso_weekday == 2 || iso_weekday == 4) day.push_back({kLearning, 19 * 60 + 30, 20 * 60 + 30});
  if (iso_weekday == 5) day.push_back({kGaming, 19 * 60 + 30, 21 * 60});
  return day;
}

// Turns a local day plus minutes after midnight into UTC milliseconds, the unit the schema uses
// for instants. `choose::earliest` takes the earlier of two instants when a clock time occurs
// twice as clocks fall back.
std::int64_t local_instant(const date::time_zone* zone, date::local_days day, int minutes) {
  auto local = day + std::chrono::minutes(minutes);
  auto sys = zone->to_sys(local, date::choose::earliest);
  return std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count();
}

}  // namespace

void create_sample_data(Connection& conn, std::int64_t user_id, const date::time_zone* zone,
                        std::int64_t now) {
  Areas areas(conn);
  std::vector<std::int64_t> area_ids;
  // The ids are pushed in `kAreas` order, so `area_ids[kHealth]` is the Health area's id.
  for (const auto& a : kAreas)
    area_ids.push_back(areas.create(user_id, a.name, std::string(a.color), now));

  Activities activities(conn);
  // The vector is zero-filled and filled in index order as each activity is created.
  std::vector<std::int64_t> ids(kActivityCount);
  for (int i = 0; i < kActivityCount; ++i) {
    const auto& s = spec(i);
    ActivityFields f;
    f.name = s.name;
    f.icon = s.icon;
    if (s.icon_color) f.icon_color = s.icon_color;
    if (s.parent >= 0) f.parent_id = ids[static_cast<std::size_t>(s.parent)];
    f.trackable = s.trackable;
    if (s.goal) {
      auto goal = domain::goal_from_json(json::parse(s.goal));
      // The wire JSON is parsed and stored in the form `goal_json_of` produces. `std::get` throws
      // if the parse did not yield a `domain::Goal`.
      f.goal_json = goal_json_of(std::get<domain::Goal>(goal));
    }
    for (auto [area, percentage] : s.split) f.assignments.push_back({area_ids[area], percentage});
    ids[static_cast<std::size_t>(i)] = activities.create(user_id, f, now);
  }

  std::vector<TilePosition> tiles;
  // The activity enum indexes `ids` to get the stored activity id.
  for (const auto& t : kTiles) tiles.push_back({ids[t.activity], t.col, t.row});
  TilePositions(conn).replace(user_id, tiles);

  // Today up to now and the seven days before it; blocks are laid out in local time, so a
  // daylight-saving day keeps its clock times, and nothing overlaps or reaches past now.
  Entries entries(conn);
  // The current day in the user's zone; the seven earlier days are counted back from it.
  const auto today = domain::local_day_of(zone, now);
  std::int64_t last_end = 0;
  // Days run oldest first, so each day's first start is compared with the previous day's final
  // end.
  for (int back = 7; back >= 0; --back) {
    const auto day = today - date::days(back);
    // `iso_encoding` gives Monday 1 through Sunday 7, the numbering `plan_for` expects.
    const unsigned weekday = date::weekday(day).iso_encoding();
    for (const auto& block : plan_for(weekday)) {
      // A start earlier than the previous stored end is raised to that end. For example, a block
      // listed after one that ended at 21:35 but starting at 19:30 starts at 21:35.
      std::int64_t start = std::max(local_instant(zone, day, block.start), last_end);
      std::int64_t end = local_instant(zone, day, block.end);
      // The first block of a day ending after `now` stops that day. At 10:00 on a Monday, today
      // keeps only Sleep, Running and Email; Deep work (ending 11:30) and all later blocks are
      // left out, not cut short.
      if (end > now) break;
      // The schema requires `end_time` > `start_time`, so a block squeezed to zero or negative
      // length by the clamp is skipped.
      if (end <= start) continue;
      domain::timeline::Plan plan;
      // Id 0 marks a new entry; only the plan's `created` part is filled, with an end time, so
      // every entry is finished.
      plan.created = domain::timeline::Entry{0, ids[block.activity], start, end};
      entries.apply(user_id, plan, now);
      // Only stored blocks move `last_end`; skipped ones leave it as it was.
      last_end = end;
    }
  }
}

}  // namespace hourloom::server::db
