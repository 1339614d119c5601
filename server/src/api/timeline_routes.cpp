/*
 * Handles time tracking over HTTP: starting, stopping and switching the running entry, reading
 * entries, and editing past ones. Each edit parses and validates its body fields first. It then
 * runs through edit, which does the change in one write transaction and publishes a JSON event to
 * the user. Inside, a domain timeline function works out a Plan from the neighbouring entries and
 * entries.apply stores it. accept turns the domain's refusals into API errors. Entries are
 * rendered relative to the user's today_start, and reads use read transactions.
 */
#include <charconv>
#include <functional>
#include <limits>

#include "api/fields.hpp"
#include "api/query_params.hpp"
#include "api/records.hpp"
#include "api/routes.hpp"
#include "api/timeline.hpp"
#include "api/user_clock.hpp"
#include "db/activities.hpp"
#include "db/entries.hpp"
#include "domain/time.hpp"
#include "domain/timeline.hpp"
#include "http/api_error.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
namespace timeline = domain::timeline;
using http::ApiError;
using http::Reply;
using http::RequestContext;
using http::Status;

namespace {

// Maximum number of activity ids returned by recent-activities.
constexpr int kRecentActivities = 20;

// What a timeline write answers and what it tells every connection of the user.
struct Outcome {
  // The response body, which may be null, for example when stop finds nothing running.
  json::value answer;
  // Empty when nothing changed, in which case nothing is published.
  std::optional<json::object> event;
};

json::object event(std::string_view type, json::object fields) {
  // "type" goes in first, so a field of the same name would overwrite it.
  json::object out{{"type", type}};
  for (auto& [key, value] : fields) out[key] = std::move(value);
  return out;
}

json::value view_json(db::Entries& entries, std::int64_t user_id, std::int64_t id,
                      const UserClock& clock) {
  // Null when the entry cannot be viewed, for example after a plan removed it.
  auto view = entries.view(user_id, id);
  return view ? json::value(entry_json(*view, clock.today_start)) : json::value(nullptr);
}

json::array ids_json(const std::vector<std::int64_t>& ids) {
  json::array out;
  for (auto id : ids) out.push_back(id);
  return out;
}

// An activity the caller may track: their own and trackable.
void check_trackable(db::Connection& conn, std::int64_t user_id, std::int64_t activity_id,
                     std::string_view field) {
  // Errors are reported under the caller's field name, so each endpoint points at its own input.
  auto activity = db::Activities(conn).find(user_id, activity_id);
  if (!activity) throw ApiError::field(field, "Activity not found.");
  if (!activity->trackable)
    throw ApiError::field(field, "This activity is a group and cannot be tracked.");
}

timeline::Entry find_entry(db::Entries& entries, std::int64_t user_id, std::int64_t id) {
  auto entry = entries.find(user_id, id);
  // Entries of other users are not found either, since the lookup is by user and id.
  if (!entry) throw ApiError::detail(Status::not_found, "Time entry not found.");
  return *entry;
}

template <typename T>
T accept(std::variant<T, timeline::Refusal> result) {
  // A refusal without a field becomes a 400 with a general message; one with a field becomes a
  // field error. A result without a refusal is unwrapped.
  if (auto* refusal = std::get_if<timeline::Refusal>(&result)) {
    if (refusal->field.empty()) throw ApiError::detail(Status::bad_request, refusal->message);
    throw ApiError::field(refusal->field, refusal->message);
  }
  return std::get<T>(std::move(result));
}

// Merging follows chains of touching entries, so the neighbourhood is widened until the merged
// span lies inside what was loaded.
timeline::MergeResult merge_widening(
    db::Entries& entries, std::int64_t user_id, std::int64_t from, std::int64_t to,
    std::int64_t now,
    const std::function<std::variant<timeline::MergeResult, timeline::Refusal>(
        const std::vector<timeline::Entry>&)>& rule) {
  // Repeats until the loaded window covers the merged span. For example, loading 100–200 and
  // getting a merge that reaches back to 50 reloads 50–200 and asks the rule again.
  for (;;) {
    auto result = accept(rule(entries.around(user_id, from, to)));
    // The merged entry is the created one when the plan creates an entry, and the first updated
    // one otherwise.
    const auto& merged = result.plan.created ? *result.plan.created : result.plan.updated.front();
    std::int64_t start = merged.start, end = merged.end_or(now);
    if (start >= from && end <= to) return result;
    from = std::min(from, start);
    to = std::max(to, end);
  }
}

// Runs a timeline edit in one write transaction and announces its event with the commit.
template <typename Change>
Outcome edit(App& app, std::int64_t user_id, Change&& change) {
  // An exception from change leaves the callback before publish runs, so failed edits announce
  // nothing.
  return app.db.write([&](db::Connection& conn) {
    Outcome outcome = change(conn);
    if (outcome.event) publish(app, user_id, *outcome.event);
    return outcome;
  });
}

Reply reply_with(Outcome outcome, Status status = Status::ok) {
  return Reply::json(std::move(outcome.answer), status);
}

// answer_pair selects the switch response, an old/new pair, over the plain entry returned by
// start. Both share the same write and event.
Reply start(App& app, RequestContext& ctx, bool answer_pair) {
  Fields fields(ctx.body());
  auto activity_id = fields.required_integer("activity_id");
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto outcome = edit(app, user_id, [&](db::Connection& conn) {
    check_trackable(conn, user_id, *activity_id, "activity_id");
    db::Entries entries(conn);
    auto clock = user_clock(conn, user_id);
    auto running = entries.running(user_id);
    // Starting the activity that is already running changes nothing and publishes no event.
    if (running && running->activity_id == *activity_id) {
      auto current = view_json(entries, user_id, running->id, clock);
      return Outcome{answer_pair
                         ? json::value(json::object{{"old_entry", nullptr}, {"new_entry", current}})
                         : current,
                     std::nullopt};
    }
    timeline::Plan plan;
    // Never before the end of the latest entry: stored entries may lie ahead of this clock
    // (after a restart with the clock set back).
    std::int64_t at = std::max(clock.now, entries.latest_end(user_id).value_or(clock.now));
    if (running) {
      auto finished = timeline::finish(*running, clock.now);
      // With an entry running, the new one begins exactly where the finished one ends, so the two
      // touch.
      at = *finished.end;
      plan.updated.push_back(finished);
    }
    // Id 0 marks the entry as new; apply returns the id it was stored under.
    plan.created = timeline::Entry{0, *activity_id, at, std::nullopt};
    auto id = entries.apply(user_id, plan, clock.now);
    auto fresh = view_json(entries, user_id, id, clock);
    // The old entry is read after apply, so it shows its new end.
    json::value old =
        running ? view_json(entries, user_id, running->id, clock) : json::value(nullptr);
    json::object message =
        running ? event("tracking_switched", {{"old_entry", old}, {"new_entry", fresh}})
                : event("tracking_started", {{"entry", fresh}});
    json::value answer =
        answer_pair ? json::value(json::object{{"old_entry", old}, {"new_entry", fresh}}) : fresh;
    return Outcome{std::move(answer), std::move(message)};
  });
  return reply_with(std::move(outcome));
}

Reply start_tracking(App& app, RequestContext& ctx) {
  return start(app, ctx, false);
}
Reply switch_tracking(App& app, RequestContext& ctx) {
  return start(app, ctx, true);
}

Reply stop_tracking(App& app, RequestContext& ctx) {
  const std::int64_t user_id = ctx.caller().user_id;
  auto outcome = edit(app, user_id, [&](db::Connection& conn) {
    db::Entries entries(conn);
    auto running = entries.running(user_id);
    if (!running) return Outcome{nullptr, std::nullopt};  // a press raced another device
    auto clock = user_clock(conn, user_id);
    // The plan only updates the running entry with its end set to now.
    entries.apply(user_id,
                  timeline::Plan{{}, {timeline::finish(*running, clock.now)}, std::nullopt},
                  clock.now);
    auto finished = view_json(entries, user_id, running->id, clock);
    return Outcome{finished, event("tracking_stopped", {{"entry", finished}})};
  });
  return reply_with(std::move(outcome));
}

Reply current_tracking(App& app, RequestContext& ctx) {
  return Reply::json(current_entry_json(app, ctx.caller().user_id));
}

Reply list_entries(App& app, RequestContext& ctx) {
  auto start_date = query_date(ctx, "start_date", false);
  auto end_date = query_date(ctx, "end_date", false);
  auto activity_id = query_integer(ctx, "activity_id");
  if (start_date && end_date && *start_date > *end_date) {
    throw ApiError::field("end_date", "The end date cannot be before the start date.");
  }
  const std::int64_t user_id = ctx.caller().user_id;
  auto list = app.db.read([&](db::Connection& conn) {
    auto clock = user_clock(conn, user_id);
    // A missing bound becomes the smallest or largest int64, so the list is open on that side.
    std::int64_t from = start_date ? domain::start_of_day(clock.zone, *start_date)
                                   : std::numeric_limits<std::int64_t>::min();
    // end_date is inclusive, because the range runs to the end of that local day.
    std::int64_t to = end_date ? domain::day_range(clock.zone, *end_date).end
                               : std::numeric_limits<std::int64_t>::max();
    json::array out;
    for (const auto& view : db::Entries(conn).overlapping(user_id, from, to, activity_id)) {
      out.push_back(entry_json(view, clock.today_start));
    }
    return out;
  });
  return Reply::json(std::move(list));
}

Reply entries_by_date(App& app, RequestContext& ctx) {
  // The date is required, so the optional is dereferenced without a check.
  auto day = *query_date(ctx, "date", true);
  const std::int64_t user_id = ctx.caller().user_id;
  auto list = app.db.read([&](db::Connection& conn) {
    auto clock = user_clock(conn, user_id);
    auto range = domain::day_range(clock.zone, day);
    json::array out;
    for (const auto& view : db::Entries(conn).overlapping(user_id, range.start, range.end)) {
      const auto& e = view.entry;
      std::optional<std::int64_t> minutes;
      // Minutes are given only for finished entries that cross the day's edge, clipped to the day.
      // For example, 23:30–00:30 shown on the second day gives 30; the division truncates partial
      // minutes.
      if (e.end && (e.start < range.start || *e.end > range.end)) {
        minutes = (std::min(*e.end, range.end) - std::max(e.start, range.start)) / 60'000;
      }
      out.push_back(entry_json(view, clock.today_start, minutes));
    }
    return out;
  });
  return Reply::json(std::move(list));
}

Reply recent_activities(App& app, RequestContext& ctx) {
  auto ids = app.db.read([&](db::Connection& conn) {
    return db::Entries(conn).recent_activities(ctx.caller().user_id, kRecentActivities);
  });
  return Reply::json(ids_json(ids));
}

Reply delete_entry(App& app, RequestContext& ctx) {
  const std::int64_t user_id = ctx.caller().user_id;
  edit(app, user_id, [&](db::Connection& conn) {
    db::Entries entries(conn);
    auto entry = entries.find(user_id, ctx.id());
    if (!entry) throw ApiError::not_found();
    // The plan only removes the entry. The event carries just its id.
    entries.apply(user_id, timeline::Plan{{entry->id}, {}, std::nullopt}, domain::now_ms());
    return Outcome{nullptr, event("entry_deleted", {{"entry_id", entry->id}})};
  });
  return Reply::no_content();
}

// A malformed instant is recorded on fields and yields nullopt, so fields.check() later rejects
// the request.
std::optional<std::int64_t> read_instant(Fields& fields, std::string_view key, bool required) {
  auto text = required ? fields.required_text(key) : fields.text(key);
  if (!text) return std::nullopt;
  auto instant = domain::parse_instant(*text);
  if (!instant)
    fields.error(key, "Enter an ISO 8601 instant with a time zone, e.g. 2024-03-04T09:00:00.000Z.");
  return instant;
}

Reply update_entry(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto activity_id = fields.integer("activity_id");
  auto start_time = read_instant(fields, "start_time", false);
  auto end_time = read_instant(fields, "end_time", false);
  // end_time is applied whenever the key is present, even when no instant was read, so a present
  // key without an instant leaves the entry with no end.
  const bool end_given = fields.has("end_time");
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto outcome = edit(app, user_id, [&](db::Connection& conn) {
    db::Entries entries(conn);
    auto clock = user_clock(conn, user_id);
    auto changed = entries.find(user_id, ctx.id());
    if (!changed) throw ApiError::not_found();
    // The unchanged copy lets the neighbourhood cover both the old and the new span of the entry.
    const auto original = *changed;
    if (activity_id) {
      check_trackable(conn, user_id, *activity_id, "activity_id");
      changed->activity_id = *activity_id;
    }
    if (start_time) changed->start = *start_time;
    if (end_given) changed->end = end_time;
    auto around = entries.around(user_id, std::min(original.start, changed->start),
                                 std::max(original.end_or(clock.now), changed->end_or(clock.now)));
    auto plan = accept(timeline::update_entry(around, *changed, clock.now));
    entries.apply(user_id, plan, clock.now);
    auto entry = view_json(entries, user_id, changed->id, clock);
    // The event has the same shape as the one from adjust-boundary, with no adjacent entry and no
    // removed ids.
    return Outcome{entry, event("entries_adjusted", {{"entry", entry},
                                                     {"adjacent_entry", nullptr},
                                                     {"removed_entry_ids", json::array{}}})};
  });
  return reply_with(std::move(outcome));
}

Reply adjust_boundary(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto entry_id = fields.required_integer("entry_id");
  auto boundary = fields.required_text("boundary");
  auto new_time = read_instant(fields, "new_time", true);
  // Only checked when present; a missing boundary was already recorded as required.
  if (boundary && *boundary != "start" && *boundary != "end")
    fields.error("boundary", "Must be \"start\" or \"end\".");
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto outcome = edit(app, user_id, [&](db::Connection& conn) {
    db::Entries entries(conn);
    auto clock = user_clock(conn, user_id);
    auto entry = find_entry(entries, user_id, *entry_id);
    // The new time is capped at now when choosing the neighbourhood to load.
    auto around = entries.around(user_id, std::min(entry.start, *new_time),
                                 std::max(entry.end_or(clock.now), std::min(*new_time, clock.now)));
    auto result = accept(timeline::adjust_boundary(
        around, entry.id,
        *boundary == "start" ? timeline::Boundary::kStart : timeline::Boundary::kEnd, *new_time,
        clock.now));
    entries.apply(user_id, result.plan, clock.now);
    json::object body{
        {"entry", view_json(entries, user_id, entry.id, clock)},
        {"adjacent_entry", result.adjacent_id
                               ? view_json(entries, user_id, *result.adjacent_id, clock)
                               : json::value(nullptr)},
        {"removed_entry_ids", ids_json(result.plan.removed)},
    };
    // The same body is both the answer and the event, including any entries the adjustment
    // removed.
    return Outcome{body, event("entries_adjusted", body)};
  });
  return reply_with(std::move(outcome));
}

Reply replace_activity(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto entry_id = fields.required_integer("entry_id");
  auto activity_id = fields.required_integer("new_activity_id");
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto outcome = edit(app, user_id, [&](db::Connection& conn) {
    db::Entries entries(conn);
    auto clock = user_clock(conn, user_id);
    auto entry = find_entry(entries, user_id, *entry_id);
    check_trackable(conn, user_id, *activity_id, "new_activity_id");
    // The search for entries to merge starts from the entry's own span; merge_widening grows it as
    // needed.
    auto result = merge_widening(
        entries, user_id, entry.start, entry.end_or(clock.now), clock.now, [&](const auto& around) {
          return timeline::replace_activity(around, entry.id, *activity_id);
        });
    entries.apply(user_id, result.plan, clock.now);
    json::object body{{"entry", view_json(entries, user_id, entry.id, clock)},
                      {"merged_entry_ids", ids_json(result.merged_ids)}};
    return Outcome{body, event("entry_activity_replaced", body)};
  });
  return reply_with(std::move(outcome));
}

Reply split_entry(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto entry_id = fields.required_integer("entry_id");
  auto split_time = read_instant(fields, "split_time", true);
  auto activity_id = fields.required_integer("new_activity_id");
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto outcome = edit(app, user_id, [&](db::Connection& conn) {
    db::Entries entries(conn);
    auto clock = user_clock(conn, user_id);
    auto entry = find_entry(entries, user_id, *entry_id);
    check_trackable(conn, user_id, *activity_id, "new_activity_id");
    // Only the entry itself is passed as the neighbourhood. apply returns the id of the second
    // part, which the plan creates.
    auto plan =
        accept(timeline::split_entry({entry}, entry.id, *split_time, *activity_id, clock.now));
    auto second = entries.apply(user_id, plan, clock.now);
    json::object body{{"first_entry", view_json(entries, user_id, entry.id, clock)},
                      {"second_entry", view_json(entries, user_id, second, clock)}};
    return Outcome{body, event("entry_split", body)};
  });
  return reply_with(std::move(outcome));
}

Reply create_entry(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto activity_id = fields.required_integer("activity_id");
  auto start_time = read_instant(fields, "start_time", true);
  auto end_time = read_instant(fields, "end_time", true);
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto outcome = edit(app, user_id, [&](db::Connection& conn) {
    db::Entries entries(conn);
    auto clock = user_clock(conn, user_id);
    check_trackable(conn, user_id, *activity_id, "activity_id");
    // The end is at least the start, so reversed input still loads a valid window;
    // timeline::create_entry decides whether to refuse it.
    auto result = merge_widening(entries, user_id, *start_time, std::max(*start_time, *end_time),
                                 clock.now, [&](const auto& around) {
                                   return timeline::create_entry(around, *activity_id, *start_time,
                                                                 *end_time, clock.now);
                                 });
    auto id = entries.apply(user_id, result.plan, clock.now);
    json::object body{{"entry", view_json(entries, user_id, id, clock)},
                      {"merged_entry_ids", ids_json(result.merged_ids)}};
    return Outcome{body, event("entry_created", body)};
  });
  // A new entry is answered with 201 Created.
  return reply_with(std::move(outcome), Status::created);
}

}  // namespace

json::value current_entry_json(App& app, std::int64_t user_id) {
  return app.db.read([&](db::Connection& conn) -> json::value {
    db::Entries entries(conn);
    auto running = entries.running(user_id);
    // Null when nothing is running.
    if (!running) return nullptr;
    return view_json(entries, user_id, running->id, user_clock(conn, user_id));
  });
}

// Every time-tracking route needs a signed-in caller; {id} fills ctx.id() for delete and patch.
void add_timeline_routes(http::Router& router, App& app) {
  using http::Access;
  using http::Verb;
  const auto signed_in = Access::kSignedIn;
  router.add(Verb::post, "/api/time-tracking/start/", signed_in, with_app(app, start_tracking));
  router.add(Verb::post, "/api/time-tracking/stop/", signed_in, with_app(app, stop_tracking));
  router.add(Verb::post, "/api/time-tracking/switch/", signed_in, with_app(app, switch_tracking));
  router.add(Verb::get, "/api/time-tracking/current/", signed_in, with_app(app, current_tracking));
  router.add(Verb::get, "/api/time-tracking/entries/", signed_in, with_app(app, list_entries));
  router.add(Verb::get, "/api/time-tracking/entries/by-date/", signed_in,
             with_app(app, entries_by_date));
  router.add(Verb::delete_, "/api/time-tracking/entries/{id}/", signed_in,
             with_app(app, delete_entry));
  router.add(Verb::patch, "/api/time-tracking/entries/{id}/", signed_in,
             with_app(app, update_entry));
  router.add(Verb::get, "/api/time-tracking/recent-activities/", signed_in,
             with_app(app, recent_activities));
  router.add(Verb::post, "/api/time-tracking/adjust-boundary/", signed_in,
             with_app(app, adjust_boundary));
  router.add(Verb::post, "/api/time-tracking/replace-activity/", signed_in,
             with_app(app, replace_activity));
  router.add(Verb::post, "/api/time-tracking/split-entry/", signed_in, with_app(app, split_entry));
  router.add(Verb::post, "/api/time-tracking/create-entry/", signed_in,
             with_app(app, create_entry));
}

}  // namespace hourloom::server::api
