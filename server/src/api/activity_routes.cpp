/*
 * Serves a signed-in user's activities over HTTP: listing, reading, creating, updating, deleting
 * and reordering them, and listing those whose goal sets a target for a day, week or month. A
 * write body is read in two steps. read_input type-checks it into an ActivityInput before any
 * transaction opens. apply_input then, inside the write, checks the parent and the area references
 * against the user's records and copies the input onto db::ActivityFields. Every answer object
 * comes from one_json with a CatalogueView. The full list is cached per user, keyed by database
 * generation and local day, and sibling orders are renumbered after each move or delete.
 */
#include <algorithm>

#include "api/fields.hpp"
#include "api/query_params.hpp"
#include "api/records.hpp"
#include "api/routes.hpp"
#include "api/user_clock.hpp"
#include "db/activities.hpp"
#include "db/areas.hpp"
#include "db/entries.hpp"
#include "db/users.hpp"
#include "domain/assignments.hpp"
#include "domain/goals.hpp"
#include "domain/ordering.hpp"
#include "domain/periods.hpp"
#include "domain/text_rules.hpp"
#include "domain/time.hpp"
#include "http/api_error.hpp"
#include "util/json_text.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::ApiError;
using http::Reply;
using http::RequestContext;
using http::Status;

namespace {

// The limit counts characters of the trimmed icon, not bytes; the error text in read_input writes
// the number out on its own, so the two must change together.
constexpr std::size_t kMaxIconLength = 64;

struct CatalogueView {
  bool use_areas = true;
  const date::time_zone* zone = nullptr;
  date::local_days day{};
  // Finished milliseconds today keyed by activity id; an activity missing from the map is shown as
  // 0 by one_json.
  std::map<std::int64_t, std::int64_t> today_ms;
};

// What the answers need besides the rows: the user's areas switch and today's finished time,
// counted in the user's own day.
CatalogueView catalogue_view(db::Connection& conn, std::int64_t user_id) {
  CatalogueView view;
  auto user = db::Users(conn).find(user_id);
  // A missing user row counts as having areas switched on.
  view.use_areas = !user || user->use_areas;
  auto clock = user_clock(conn, user_id);
  view.zone = clock.zone;
  view.day = clock.today;
  // The window is the user's local day in their own zone, so at one instant two users in different
  // zones get different totals.
  auto today = domain::day_range(clock.zone, clock.today);
  view.today_ms =
      db::Entries(conn).time_by_activity(user_id, today.start, today.end, clock.now, true);
  return view;
}

json::object one_json(const db::ActivityRow& row, const CatalogueView& view,
                      json::storage_ptr sp = {}) {
  // When `sp` is given, the object is built in that storage, so catalogue_json's items share its
  // arena.
  auto it = view.today_ms.find(row.id);
  return activity_json(row, view.use_areas, it == view.today_ms.end() ? 0 : it->second, sp);
}

// The whole list is built in one arena: hundreds of small objects, freed at once.
json::array catalogue_json(db::Connection& conn, std::int64_t user_id,
                           CatalogueView* view_out = nullptr) {
  // The view is built before the rows and handed out only after the loop, which reads it;
  // `view_out` lets list_activities keep the zone and day as its cache key.
  auto view = catalogue_view(conn, user_id);
  json::storage_ptr sp = json::make_shared_resource<json::monotonic_resource>();
  json::array out(sp);
  auto rows = db::Activities(conn).list(user_id);
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(one_json(row, view, sp));
  if (view_out) *view_out = std::move(view);
  return out;
}

// Both a missing id and a lookup that finds nothing for this user end as the same 404.
db::ActivityRow find_activity(db::Connection& conn, std::int64_t user_id, std::int64_t id) {
  auto row = db::Activities(conn).find(user_id, id);
  if (!row) throw ApiError::not_found();
  return *row;
}

// The body's fields, read and type-checked; rules that need the database are checked later.
struct ActivityInput {
  std::optional<std::string> name;
  // Each has_* flag tells an absent key from an explicit null, which the optional beside it
  // cannot: both leave the optional empty, but only a present key changes the stored value.
  bool has_icon = false;
  std::optional<std::string> icon;
  bool has_icon_color = false;
  std::optional<std::string> icon_color;
  bool has_parent = false;
  std::optional<std::int64_t> parent_id;
  std::optional<bool> trackable;
  std::optional<std::vector<domain::Assignment>> assignments;
  bool has_goal = false;
  std::optional<domain::Goal> goal;
};

ActivityInput read_input(Fields& fields, bool creating) {
  ActivityInput in;
  // On create the name is required; on update it may be left out, but not sent as null.
  in.name = read_name(fields, "name", creating);

  in.has_icon = fields.has("icon");
  if (auto icon = fields.text("icon")) {
    // A blank icon is kept as present-but-empty, so {"icon": "  "} gives has_icon true and icon
    // empty, and apply_input clears the stored icon.
    std::string trimmed = domain::trim(*icon);
    if (domain::character_count(trimmed) > kMaxIconLength) {
      fields.error("icon", "Ensure this field has no more than 64 characters.");
    } else if (!trimmed.empty()) {
      in.icon = trimmed;
    }
  }
  in.has_icon_color = fields.has("icon_color");
  in.icon_color = read_color(fields, "icon_color");

  in.has_parent = fields.has("parent_id");
  in.parent_id = fields.integer("parent_id");
  in.trackable = fields.flag("trackable");
  // flag() reads null as absent without an error, so null is rejected here on its own.
  if (fields.is_null("trackable")) fields.error("trackable", "This field may not be null.");

  // Absent leaves assignments unset (keep the current split), null gives an empty list, and an
  // array is read item by item.
  if (const json::value* list = fields.raw("assignments"); list && !list->is_null()) {
    if (!list->is_array()) {
      fields.error("assignments", "Expected a list of area assignments.");
    } else {
      std::vector<domain::Assignment> assignments;
      for (const auto& item : list->as_array()) {
        const json::object* o = item.if_object();
        const json::value* area = o ? o->if_contains("area_id") : nullptr;
        const json::value* share = o ? o->if_contains("percentage") : nullptr;
        // The first bad item records one error and stops the loop; the partial list is never used,
        // because fields.check() throws first.
        if (!area || !share || !area->is_int64() || !share->is_int64()) {
          fields.error("assignments",
                       "Each assignment needs a whole-number area_id and percentage.");
          break;
        }
        auto pct = share->as_int64();
        // Clamping keeps the value outside 0..100 once it is narrowed to int, so 5000000000
        // becomes 101 instead of wrapping into range.
        assignments.push_back(
            {area->as_int64(), static_cast<int>(std::clamp<std::int64_t>(pct, -1, 101))});
      }
      in.assignments = std::move(assignments);
    }
  } else if (list) {
    in.assignments.emplace();  // null clears the split
  }

  in.has_goal = fields.has("goal");
  // A null goal leaves has_goal true and goal empty, so apply_input passes an empty goal to
  // goal_json_of; goal_from_json reports a problem as a string alternative.
  if (const json::value* goal = fields.raw("goal"); goal && !goal->is_null()) {
    auto parsed = domain::goal_from_json(*goal);
    if (auto* error = std::get_if<std::string>(&parsed)) {
      fields.error("goal", *error);
    } else {
      in.goal = std::get<domain::Goal>(parsed);
    }
  }
  return in;
}

// Checks the references of the input against the user's own records and applies it to `f`.
void apply_input(db::Connection& conn, std::int64_t user_id, std::optional<std::int64_t> self_id,
                 const ActivityInput& in, db::ActivityFields& f) {
  static const json::object kNoBody;
  // A Fields over an empty object serves only to collect errors in the same {"field": ["..."]}
  // shape, raised together by check() at the end.
  Fields errors(kNoBody);
  if (in.name) f.name = *in.name;
  if (in.has_icon) f.icon = in.icon;
  if (in.has_icon_color) f.icon_color = in.icon_color;
  if (in.trackable) f.trackable = *in.trackable;
  if (in.has_goal) f.goal_json = db::goal_json_of(in.goal);
  if (in.has_parent) {
    if (in.parent_id) {
      // `parents` holds the user's activities keyed by id with each parent; an id not in it is
      // reported as not found, whether it is missing or belongs to no activity of this user.
      auto parents = db::Activities(conn).parents(user_id);
      if (!parents.count(*in.parent_id)) {
        errors.error("parent_id", "Parent activity not found.");
      } else if (self_id) {
        // Walk up from the new parent: meeting the activity itself means a cycle.
        std::optional<std::int64_t> cursor = in.parent_id;
        // The step bound stops the walk even if stored parents already form a loop. For example,
        // with A(1) at the top and B(2) under A, moving A under B visits 2, then parents[2] = 1,
        // which is A itself, so the move is refused. On create self_id is empty and the walk is
        // skipped.
        for (std::size_t steps = 0; cursor && steps <= parents.size(); ++steps) {
          if (*cursor == *self_id) {
            errors.error("parent_id",
                         "An activity cannot be moved under itself or one of its own activities.");
            break;
          }
          cursor = parents[*cursor];
        }
      }
    }
    // The field is set even after an error, because check() below throws before `f` is stored.
    f.parent_id = in.parent_id;
  }
  if (in.assignments) {
    // Percentages are checked against the ids of the user's own areas.
    if (auto problem = domain::check_assignments(*in.assignments, db::Areas(conn).ids(user_id))) {
      errors.error("assignments", *problem);
    }
    f.assignments = *in.assignments;
  }
  errors.check();
}

Reply list_activities(App& app, RequestContext& ctx) {
  const std::int64_t user_id = ctx.caller().user_id;
  // The generation is read before the database read, so if a write lands in between, the stored
  // entry carries the older generation and the next find misses instead of serving stale text.
  const std::uint64_t generation = app.db.generation();
  if (auto cached = app.catalogue_cache.find(user_id, generation, domain::now_ms())) {
    return Reply::json_text(std::move(cached));
  }
  CatalogueView view;
  auto list =
      app.db.read([&](db::Connection& conn) { return catalogue_json(conn, user_id, &view); });
  // One shared string is both the reply body and the cached body.
  auto body = std::make_shared<const std::string>(util::to_json_text(list));
  // Zone and day are stored so that find drops the entry once the user's local day has changed.
  app.catalogue_cache.store(user_id, {generation, view.zone, view.day, body});
  return Reply::json_text(std::move(body));
}

Reply get_activity(App& app, RequestContext& ctx) {
  auto body = app.db.read([&](db::Connection& conn) {
    auto row = find_activity(conn, ctx.caller().user_id, ctx.id());
    return one_json(row, catalogue_view(conn, ctx.caller().user_id));
  });
  return Reply::json(std::move(body));
}

Reply create_activity(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  // Type errors are thrown before the write opens; reference errors come from apply_input inside
  // it.
  auto input = read_input(fields, true);
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto body = app.db.write([&](db::Connection& conn) {
    db::ActivityFields f;
    apply_input(conn, user_id, std::nullopt, input, f);
    auto id = db::Activities(conn).create(user_id, f, domain::now_ms());
    // The answer is read back from the database after the insert, not built from the input.
    return one_json(find_activity(conn, user_id, id), catalogue_view(conn, user_id));
  });
  return Reply::created(std::move(body));
}

Reply update_activity(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto input = read_input(fields, false);
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto body = app.db.write([&](db::Connection& conn) {
    db::Activities activities(conn);
    auto current = find_activity(conn, user_id, ctx.id());
    // `f` starts from the stored values, so every field left out of the body keeps its value.
    db::ActivityFields f{current.name,       current.icon,      current.icon_color,
                         current.parent_id,  current.trackable, current.goal_json,
                         current.assignments};
    apply_input(conn, user_id, current.id, input, f);
    activities.update(user_id, current.id, f, domain::now_ms());
    if (f.parent_id != current.parent_id) {
      // The siblings of the old parent are renumbered to close the gap the moved activity left.
      activities.renumber(domain::ordered_ids(activities.siblings(user_id, current.parent_id)));
    }
    return one_json(find_activity(conn, user_id, current.id), catalogue_view(conn, user_id));
  });
  return Reply::json(std::move(body));
}

Reply delete_activity(App& app, RequestContext& ctx) {
  // Only the exact query value "true" forces a delete.
  const bool force = ctx.query("force") == "true";
  const std::int64_t user_id = ctx.caller().user_id;
  app.db.write([&](db::Connection& conn) {
    db::Activities activities(conn);
    auto activity = find_activity(conn, user_id, ctx.id());
    // The running entry is read before anything is removed, so its id can still be published
    // afterwards.
    auto running = db::Entries(conn).running(user_id);
    // Without force, an activity that has any entries is refused with 409 and the entry count.
    if (auto count = activities.entry_count(activity.id); count > 0 && !force) {
      throw ApiError(Status::conflict,
                     json::object{{"detail", "This activity has " + std::to_string(count) +
                                                 (count == 1 ? " time entry." : " time entries.")},
                                  {"time_entry_count", count}});
    }
    // Children move up to the deleted activity's parent, after its other children.
    auto siblings = domain::ordered_ids(activities.siblings(user_id, activity.parent_id));
    siblings.erase(std::remove(siblings.begin(), siblings.end(), activity.id), siblings.end());
    // For example, if parent P has children [A, X, B] and X with children [c1, c2] is deleted,
    // `siblings` becomes [A, B], c1 gets order 2 and c2 gets order 3, and [A, B, c1, c2] is
    // renumbered.
    for (auto child : domain::ordered_ids(activities.siblings(user_id, activity.id))) {
      activities.set_parent(child, activity.parent_id, static_cast<std::int64_t>(siblings.size()));
      siblings.push_back(child);
    }
    activities.remove(activity.id);
    activities.renumber(siblings);
    // Clients are told the running entry is gone when it belonged to the deleted activity.
    if (running && running->activity_id == activity.id) {
      publish(app, user_id, json::object{{"type", "entry_deleted"}, {"entry_id", running->id}});
    }
  });
  return Reply::no_content();
}

Reply reorder_activities(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto activity_id = fields.required_integer("activity_id");
  // The key must be present, but null is a valid value meaning top level, so has() is checked
  // apart from integer().
  if (!fields.has("new_parent_id")) fields.error("new_parent_id", "This field is required.");
  auto new_parent = fields.integer("new_parent_id");
  auto new_order = fields.required_integer("new_order");
  if (new_order && *new_order < 0)
    fields.error("new_order", "Ensure this value is greater than or equal to 0.");
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto [list, rebalanced] = app.db.write([&](db::Connection& conn) {
    db::Activities activities(conn);
    auto activity = activities.find(user_id, *activity_id);
    if (!activity) throw ApiError::detail(Status::not_found, "Activity not found.");
    // apply_input is reused with only the parent set, to get the same existence and cycle checks;
    // the fields it fills are thrown away.
    ActivityInput move;
    move.has_parent = true;
    move.parent_id = new_parent;
    db::ActivityFields unused;
    try {
      apply_input(conn, user_id, activity->id, move, unused);
    } catch (ApiError& error) {
      // Same rule, reported under this endpoint's field name.
      json::object body{{"new_parent_id", error.body().at("parent_id")}};
      throw ApiError(Status::bad_request, std::move(body));
    }
    auto old_siblings = activities.siblings(user_id, activity->parent_id);
    const bool same_parent = new_parent == activity->parent_id;
    auto new_siblings = same_parent ? old_siblings : activities.siblings(user_id, new_parent);
    // Measured before any change, so `rebalanced` reports whether either sibling list was not
    // dense when the request came in.
    const bool repaired = !domain::is_dense(old_siblings) || !domain::is_dense(new_siblings);
    // Across parents, the old list is closed up without the activity, and the activity is appended
    // to the new list. For example, with three children at orders 0..2 it goes in at 3, then
    // move_to places it at new_order.
    if (!same_parent) {
      auto rest = domain::ordered_ids(old_siblings);
      rest.erase(std::remove(rest.begin(), rest.end(), activity->id), rest.end());
      activities.renumber(rest);
      activities.set_parent(activity->id, new_parent,
                            static_cast<std::int64_t>(new_siblings.size()));
      new_siblings.push_back({activity->id, static_cast<std::int64_t>(new_siblings.size())});
    }
    activities.renumber(
        domain::move_to(domain::ordered_ids(new_siblings), activity->id, *new_order));
    // The whole catalogue is rebuilt here without the cache; the write itself is left to make the
    // cached entry stale.
    return std::pair(catalogue_json(conn, user_id), repaired);
  });
  return Reply::json(json::object{{"activities", std::move(list)}, {"rebalanced", rebalanced}});
}

// Activities whose goal gives a target in the period of `date`, each with that target.
Reply goals_for(App& app, RequestContext& ctx, domain::PeriodType type, const char* field) {
  // `date` is required; a week_start query value overrides the user's setting, which falls back to
  // 1 when there is no user row.
  auto day = query_date(ctx, "date", true);
  auto week_start = query_week_start(ctx);
  const std::int64_t user_id = ctx.caller().user_id;
  auto list = app.db.read([&](db::Connection& conn) {
    auto user = db::Users(conn).find(user_id);
    auto period =
        domain::period_containing(type, *day, week_start.value_or(user ? user->week_start_day : 1));
    auto view = catalogue_view(conn, user_id);
    json::array out;
    for (const auto& row : db::Activities(conn).list(user_id)) {
      auto goal = db::goal_of(row);
      if (!goal) continue;
      auto minutes = domain::goal_minutes(*goal, period);
      // An activity is skipped when it has no goal or when its goal gives no target for this
      // period.
      if (!minutes) continue;
      auto item = one_json(row, view);
      // `field` names the period, so each period's route answers with its own key on each object.
      item[field] = *minutes;
      out.push_back(std::move(item));
    }
    return out;
  });
  return Reply::json(std::move(list));
}

Reply goals_by_date(App& app, RequestContext& ctx) {
  return goals_for(app, ctx, domain::PeriodType::kDay, "dailyGoalMinutes");
}
Reply goals_by_week(App& app, RequestContext& ctx) {
  return goals_for(app, ctx, domain::PeriodType::kWeek, "weeklyGoalMinutes");
}
Reply goals_by_month(App& app, RequestContext& ctx) {
  return goals_for(app, ctx, domain::PeriodType::kMonth, "monthlyGoalMinutes");
}

}  // namespace

void add_activity_routes(http::Router& router, App& app) {
  using http::Access;
  using http::Verb;
  // Every route needs a signed-in caller, and with_app passes `app` to the handler.
  router.add(Verb::get, "/api/activities/", Access::kSignedIn, with_app(app, list_activities));
  router.add(Verb::post, "/api/activities/", Access::kSignedIn, with_app(app, create_activity));
  router.add(Verb::post, "/api/activities/reorder/", Access::kSignedIn,
             with_app(app, reorder_activities));
  router.add(Verb::get, "/api/activities/by-date/", Access::kSignedIn,
             with_app(app, goals_by_date));
  router.add(Verb::get, "/api/activities/by-week/", Access::kSignedIn,
             with_app(app, goals_by_week));
  router.add(Verb::get, "/api/activities/by-month/", Access::kSignedIn,
             with_app(app, goals_by_month));
  router.add(Verb::get, "/api/activities/{id}/", Access::kSignedIn, with_app(app, get_activity));
  router.add(Verb::patch, "/api/activities/{id}/", Access::kSignedIn,
             with_app(app, update_activity));
  router.add(Verb::delete_, "/api/activities/{id}/", Access::kSignedIn,
             with_app(app, delete_activity));
}

}  // namespace hourloom::server::api
