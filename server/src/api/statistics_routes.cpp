/*
 * Serves two signed-in read endpoints: a breakdown of tracked time in one period, grouped by
 * activity or by area, and a history of one activity's or area's time over a run of consecutive
 * periods. Both handlers validate every query parameter before opening a read transaction. Inside
 * it they resolve the user's clock and week start, load the catalogue and turn calendar periods
 * into millisecond ranges with range_of. The breakdown hands aggregation to the domain statistics
 * functions. History loads the overlapping entries once and spreads each one over the ranges,
 * weighted per activity by a share function.
 */
#include <algorithm>

#include "api/query_params.hpp"
#include "api/routes.hpp"
#include "api/user_clock.hpp"
#include "db/activities.hpp"
#include "db/areas.hpp"
#include "db/entries.hpp"
#include "db/users.hpp"
#include "domain/periods.hpp"
#include "domain/statistics.hpp"
#include "domain/time.hpp"
#include "http/api_error.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using domain::Period;
using domain::PeriodType;
using http::ApiError;
using http::Reply;
using http::RequestContext;

namespace {

// Upper bound for the history "count" parameter, so one request covers at most 366 periods, for
// example a leap year of days.
constexpr int kMaxHistoryPeriods = 366;

// The catalogue as statistics see it: assignments count only for trackable activities and
// while the user uses areas, as everywhere else.
struct Catalogue {
  // Each activity's assignments are already emptied when areas are off or the activity is not
  // trackable, so the statistics code and the history shares see the same rule.
  std::vector<domain::StatActivity> activities;
  std::vector<domain::StatArea> areas;
  // Full activity rows keyed by id; history uses them to confirm that an activity belongs to the
  // user and to read its goal.
  std::map<std::int64_t, db::ActivityRow> rows;
};

// A missing user row counts as using areas. Each row's fields are copied into activities before
// the row is moved into the map; moving first would copy emptied strings and vectors.
Catalogue load_catalogue(db::Connection& conn, std::int64_t user_id) {
  Catalogue c;
  auto user = db::Users(conn).find(user_id);
  const bool use_areas = !user || user->use_areas;
  for (auto& row : db::Activities(conn).list(user_id)) {
    c.activities.push_back(
        {row.id, row.name, row.icon, row.icon_color,
         use_areas && row.trackable ? row.assignments : std::vector<domain::Assignment>{}});
    c.rows.emplace(row.id, std::move(row));
  }
  for (auto& area : db::Areas(conn).list(user_id))
    c.areas.push_back({area.id, area.name, area.color});
  return c;
}

// Half-open range from the start of the first day to the start of the day after the last, both
// taken in the user's zone. For example, a week of 4–10 March gives [start of 4 March, start of 11
// March), so the end is the next local midnight and not a fixed length.
domain::Range range_of(const UserClock& clock, const Period& p) {
  return {domain::start_of_day(clock.zone, p.first),
          domain::start_of_day(clock.zone, p.last + date::days{1})};
}

// An empty optional becomes JSON null, not an empty string.
json::value optional_text(const std::optional<std::string>& text) {
  return text ? json::value(*text) : json::value(nullptr);
}

// gradient_colors is null when there are no colours and an array otherwise. Icon fields are filled
// only when grouping by activity; area items always send null for both.
json::object item_json(const domain::StatItem& item, bool activities) {
  json::value gradient = nullptr;
  if (!item.gradient_colors.empty()) {
    json::array colors;
    for (const auto& c : item.gradient_colors) colors.push_back(json::string(c));
    gradient = std::move(colors);
  }
  return json::object{
      {"id", item.id},
      {"name", item.name},
      {"minutes", item.minutes},
      {"percentage", item.percentage},
      {"color", item.color},
      {"gradient_colors", std::move(gradient)},
      {"icon", activities ? optional_text(item.icon) : json::value(nullptr)},
      {"icon_color", activities ? optional_text(item.icon_color) : json::value(nullptr)},
  };
}

// A missing or empty value returns the fallback, or throws "required" when the fallback is null.
// Otherwise the value must equal one of the choices exactly. An unknown value gets an error that
// lists the choices, for example "Must be one of activity, area."
std::string required_choice(RequestContext& ctx, const char* key,
                            std::initializer_list<const char*> choices, const char* fallback) {
  auto value = ctx.query(key);
  if (!value || value->empty()) {
    if (fallback) return fallback;
    throw ApiError::field(key, "This query parameter is required.");
  }
  for (const char* choice : choices) {
    if (*value == choice) return *value;
  }
  std::string list;
  for (const char* choice : choices) list += (list.empty() ? "" : ", ") + std::string(choice);
  throw ApiError::field(key, "Must be one of " + list + ".");
}

// Defaults are group_by=activity and period_type=day. Every parameter error is thrown before the
// database is touched.
Reply statistics(App& app, RequestContext& ctx) {
  const std::string group = required_choice(ctx, "group_by", {"activity", "area"}, "activity");
  const std::string type_text = required_choice(
      ctx, "period_type", {"day", "week", "month", "quarter", "year", "custom"}, "day");
  // type_text is already limited to the listed choices, so the result is dereferenced without a
  // check.
  const PeriodType type = *domain::period_type_from(type_text);
  auto week_start = query_week_start(ctx);
  std::optional<date::local_days> anchor, start_date, end_date;
  // Custom periods take explicit start and end dates in order. Every other type takes one anchor
  // date, and the period containing it is used; with no anchor, the user's today is used.
  if (type == PeriodType::kCustom) {
    start_date = query_date(ctx, "start_date", true);
    end_date = query_date(ctx, "end_date", true);
    if (*start_date > *end_date)
      throw ApiError::field("end_date", "The end date cannot be before the start date.");
  } else {
    anchor = query_date(ctx, "date", false);
  }
  const std::int64_t user_id = ctx.caller().user_id;
  auto body = app.db.read([&](db::Connection& conn) {
    auto clock = user_clock(conn, user_id);
    auto user = db::Users(conn).find(user_id);
    // A week start given in the query wins over the user's stored setting; with no user row, 1 is
    // used.
    const int wsd = week_start.value_or(user ? user->week_start_day : 1);
    const Period period = type == PeriodType::kCustom
                              ? Period{*start_date, *end_date}
                              : domain::period_containing(type, anchor.value_or(clock.today), wsd);
    auto range = range_of(clock, period);
    auto catalogue = load_catalogue(conn, user_id);
    auto ms = db::Entries(conn).time_by_activity(user_id, range.start, range.end, clock.now);
    // by_activity picks both the aggregation function and whether item_json sends icons.
    const bool by_activity = group == "activity";
    auto report = by_activity
                      ? domain::statistics_by_activity(ms, catalogue.activities, catalogue.areas)
                      : domain::statistics_by_area(ms, catalogue.activities, catalogue.areas);
    json::array items;
    for (const auto& item : report.items) items.push_back(item_json(item, by_activity));
    return json::object{
        {"period", json::object{{"start", domain::format_date(period.first)},
                                {"end", domain::format_date(period.last)},
                                {"label", domain::period_label(type, period)}}},
        {"group_by", group},
        {"period_type", type_text},
        {"total_minutes", report.total_minutes},
        {"items", std::move(items)},
    };
  });
  return Reply::json(std::move(body));
}

// The part of each entry inside each period; periods are consecutive and in order.
std::vector<double> spread_over(const std::vector<domain::timeline::Entry>& entries,
                                const std::vector<domain::Range>& periods, std::int64_t now,
                                const std::function<double(std::int64_t activity_id)>& share) {
  // out[i] collects the weighted milliseconds of all entries inside periods[i]. The binary search
  // below relies on periods being sorted and touching, as the caller builds them.
  std::vector<double> out(periods.size(), 0.0);
  for (const auto& e : entries) {
    const double weight = share(e.activity_id);
    // A weight of zero marks entries of activities that do not belong to the item, so they are
    // skipped at no cost.
    if (weight <= 0) continue;
    // A running entry counts up to now.
    const std::int64_t end = e.end.value_or(now);
    // Finds the first period ending after the entry starts. For example, with periods [0,10),
    // [10,20), [20,30) and an entry from 15 to 25, this is [10,20). The loop then adds 5 to it and
    // 5 to [20,30), each times the weight.
    auto first = std::upper_bound(periods.begin(), periods.end(), e.start,
                                  [](std::int64_t t, const domain::Range& r) { return t < r.end; });
    for (auto p = first; p != periods.end() && p->start < end; ++p) {
      const std::int64_t overlap = std::min(end, p->end) - std::max(e.start, p->start);
      // The overlap > 0 test drops entries that end at or before their start and periods the entry
      // only touches.
      if (overlap > 0) out[static_cast<std::size_t>(p - periods.begin())] += overlap * weight;
    }
  }
  return out;
}

Reply history(App& app, RequestContext& ctx) {
  // A null fallback makes item_type mandatory. History allows only day, week and month periods.
  const std::string item_type = required_choice(ctx, "item_type", {"activity", "area"}, nullptr);
  auto item_id = query_integer(ctx, "item_id");
  if (!item_id) throw ApiError::field("item_id", "This query parameter is required.");
  const std::string type_text =
      required_choice(ctx, "period_type", {"day", "week", "month"}, "day");
  const PeriodType type = *domain::period_type_from(type_text);
  // The default count is 30 periods for days and 12 for weeks or months. The offset shifts the
  // whole window back by that many periods.
  auto count = query_integer(ctx, "count").value_or(type == PeriodType::kDay ? 30 : 12);
  if (count < 1 || count > kMaxHistoryPeriods) {
    throw ApiError::field("count",
                          "Must be between 1 and " + std::to_string(kMaxHistoryPeriods) + ".");
  }
  auto offset = query_integer(ctx, "offset").value_or(0);
  if (offset < 0 || offset > 100'000) throw ApiError::field("offset", "Must be 0 or more.");
  auto week_start = query_week_start(ctx);
  const std::int64_t user_id = ctx.caller().user_id;

  auto body = app.db.read([&](db::Connection& conn) {
    auto clock = user_clock(conn, user_id);
    auto user = db::Users(conn).find(user_id);
    const int wsd = week_start.value_or(user ? user->week_start_day : 1);
    auto catalogue = load_catalogue(conn, user_id);
    const bool activity = item_type == "activity";
    std::optional<domain::Goal> goal;
    std::function<double(std::int64_t)> share;
    if (activity) {
      auto row = catalogue.rows.find(*item_id);
      // An id missing from the user's own activity rows gives 404 rather than an empty history.
      if (row == catalogue.rows.end())
        throw ApiError::detail(http::Status::not_found, "Activity not found.");
      goal = db::goal_of(row->second);
      // An activity's history counts only that activity's entries, at full weight.
      share = [id = *item_id](std::int64_t a) { return a == id ? 1.0 : 0.0; };
    } else {
      // Area id 0 is accepted without a stored area and stands for time outside any area.
      const bool known =
          *item_id == 0 || std::any_of(catalogue.areas.begin(), catalogue.areas.end(),
                                       [&](const auto& a) { return a.id == *item_id; });
      if (!known) throw ApiError::detail(http::Status::not_found, "Area not found.");
      std::map<std::int64_t, double> shares;  // area 0: time without areas
      for (const auto& a : catalogue.activities) {
        // Activities with no effective assignments count fully toward area 0. This includes every
        // activity when the user does not use areas, and every non-trackable one.
        if (a.assignments.empty()) {
          if (*item_id == 0) shares[a.id] = 1.0;
        }
        for (const auto& s : a.assignments) {
          // A percentage becomes a fraction of each entry; for example, a 40% assignment counts
          // 0.4 of every entry's time. A repeated area in one activity keeps the last percentage.
          if (s.area_id == *item_id) shares[a.id] = s.percentage / 100.0;
        }
      }
      share = [shares = std::move(shares)](std::int64_t a) {
        auto it = shares.find(a);
        return it == shares.end() ? 0.0 : it->second;
      };
    }

    std::vector<Period> periods;
    std::vector<domain::Range> ranges;
    // Builds the periods oldest first. With count 3 and offset 0 the shifts are -2, -1 and 0, that
    // is two periods ago, the previous period and the current one. Ranges therefore ascend, as
    // spread_over needs.
    for (auto k = count - 1; k >= 0; --k) {
      periods.push_back(
          domain::period_shifted(type, clock.today, wsd, -static_cast<int>(offset + k)));
      ranges.push_back(range_of(clock, periods.back()));
    }
    // One query covers every period, from the start of the oldest to the end of the newest.
    auto entries = db::Entries(conn).around(user_id, ranges.front().start, ranges.back().end);
    auto ms = spread_over(entries, ranges, clock.now, share);

    json::array points;
    for (std::size_t i = 0; i < periods.size(); ++i) {
      std::optional<int> target;
      // goal_minutes is called for each period, so the target can differ from one period to the
      // next.
      if (goal) target = domain::goal_minutes(*goal, periods[i]);
      points.push_back(json::object{
          {"start_date", domain::format_date(periods[i].first)},
          {"end_date", domain::format_date(periods[i].last)},
          {"period_label", domain::history_label(type, periods[i])},
          {"minutes", domain::minutes_of(ms[i])},
          {"goal_minutes", target ? json::value(*target) : json::value(nullptr)},
      });
    }
    return json::object{
        {"item_type", item_type},
        {"item_id", *item_id},
        {"period_type", type_text},
        {"goal_type", goal ? json::value(goal->goal_type) : json::value(nullptr)},
        {"data_points", std::move(points)},
    };
  });
  return Reply::json(std::move(body));
}

}  // namespace

// Both routes need a signed-in caller and are GET only.
void add_statistics_routes(http::Router& router, App& app) {
  router.add(http::Verb::get, "/api/statistics/", http::Access::kSignedIn,
             with_app(app, statistics));
  router.add(http::Verb::get, "/api/statistics/history/", http::Access::kSignedIn,
             with_app(app, history));
}

}  // namespace hourloom::server::api
