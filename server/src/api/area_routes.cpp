/*
 * Serves a signed-in user's areas over HTTP: listing, reading, creating, updating, deleting and
 * reordering them. Bodies go through Fields and are checked before the write transaction opens;
 * each answer is read back from the database and rendered with area_json or areas_json. Deleting
 * an area in use needs force. The activities that used it then have their remaining shares spread
 * back to a full total, and the remaining areas are renumbered. Reordering reports whether the
 * stored orders had to be repaired.
 */
#include "api/fields.hpp"
#include "api/records.hpp"
#include "api/routes.hpp"
#include "db/activities.hpp"
#include "db/areas.hpp"
#include "domain/assignments.hpp"
#include "domain/ordering.hpp"
#include "domain/time.hpp"
#include "http/api_error.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::ApiError;
using http::Reply;
using http::RequestContext;
using http::Status;

namespace {

// A missing area and one that this user's lookup does not find both end as the same 404.
db::AreaRow find_area(db::Connection& conn, std::int64_t user_id, std::int64_t id) {
  auto area = db::Areas(conn).find(user_id, id);
  if (!area) throw ApiError::not_found();
  return *area;
}

Reply list_areas(App& app, RequestContext& ctx) {
  auto areas =
      app.db.read([&](db::Connection& conn) { return db::Areas(conn).list(ctx.caller().user_id); });
  return Reply::json(areas_json(areas));
}

Reply create_area(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto name = read_name(fields, "name", true);
  auto color = read_color(fields, "color");
  fields.check();
  // The timestamp is taken before the write opens and is used as the area's time.
  const std::int64_t now = domain::now_ms();
  auto area = app.db.write([&](db::Connection& conn) {
    db::Areas areas(conn);
    auto id = areas.create(ctx.caller().user_id, *name, color, now);
    return *areas.find(ctx.caller().user_id, id);
  });
  return Reply::created(area_json(area));
}

Reply get_area(App& app, RequestContext& ctx) {
  auto area = app.db.read(
      [&](db::Connection& conn) { return find_area(conn, ctx.caller().user_id, ctx.id()); });
  return Reply::json(area_json(area));
}

Reply update_area(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto name = read_name(fields, "name", false);
  auto color = read_color(fields, "color");
  fields.check();
  const std::int64_t now = domain::now_ms();
  auto area = app.db.write([&](db::Connection& conn) {
    db::Areas areas(conn);
    auto current = find_area(conn, ctx.caller().user_id, ctx.id());
    areas.update(current.id, name.value_or(current.name),
                 fields.has("color") ? color : current.color, now);
    return *areas.find(ctx.caller().user_id, current.id);
  });
  return Reply::json(area_json(area));
}

Reply delete_area(App& app, RequestContext& ctx) {
  const bool force = ctx.query("force") == "true";
  const std::int64_t user_id = ctx.caller().user_id;
  app.db.write([&](db::Connection& conn) {
    db::Areas areas(conn);
    auto area = find_area(conn, user_id, ctx.id());
    auto assigned = areas.assigned_activities(area.id);
    // Without force, an area used by any activity is refused with 409 and the number of
    // activities.
    if (!assigned.empty() && !force) {
      auto n = assigned.size();
      throw ApiError(Status::conflict,
                     json::object{{"detail", "This area is used by " + std::to_string(n) +
                                                 (n == 1 ? " activity." : " activities.")},
                                  {"activity_count", n}});
    }
    // The remaining areas of each affected activity take over its share in proportion.
    db::Activities activities(conn);
    for (auto activity_id : assigned) {
      auto activity = activities.find(user_id, activity_id);
      // An assigned id that this user's lookup no longer finds is skipped.
      if (!activity) continue;
      std::vector<domain::Assignment> rest;
      for (const auto& a : activity->assignments) {
        if (a.area_id != area.id) rest.push_back(a);
      }
      std::vector<int> shares;
      for (const auto& a : rest) shares.push_back(a.percentage);
      // For example, an activity split 50/30/20 over X, Y and Z loses X, and [30, 20] is handed to
      // spread_to_total. An activity whose only area was X gets an empty split.
      auto spread = domain::spread_to_total(shares);
      for (std::size_t i = 0; i < rest.size(); ++i) rest[i].percentage = spread[i];
      activities.set_assignments(activity_id, rest);
    }
    areas.remove(area.id);
    // The remaining areas are renumbered to close the gap the removed one left.
    areas.renumber(domain::ordered_ids(areas.orders(user_id)));
  });
  return Reply::no_content();
}

Reply reorder_areas(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto area_id = fields.required_integer("area_id");
  auto new_order = fields.required_integer("new_order");
  if (new_order && *new_order < 0)
    fields.error("new_order", "Ensure this value is greater than or equal to 0.");
  fields.check();
  const std::int64_t user_id = ctx.caller().user_id;
  auto [list, rebalanced] = app.db.write([&](db::Connection& conn) {
    db::Areas areas(conn);
    if (!areas.find(user_id, *area_id))
      throw ApiError::detail(Status::not_found, "Area not found.");
    auto orders = areas.orders(user_id);
    // Checked before renumbering, so `rebalanced` reports whether the stored orders were not dense
    // before this move.
    bool repaired = !domain::is_dense(orders);
    areas.renumber(domain::move_to(domain::ordered_ids(orders), *area_id, *new_order));
    return std::pair(areas.list(user_id), repaired);
  });
  return Reply::json(json::object{{"areas", areas_json(list)}, {"rebalanced", rebalanced}});
}

}  // namespace

void add_area_routes(http::Router& router, App& app) {
  using http::Access;
  using http::Verb;
  router.add(Verb::get, "/api/areas/", Access::kSignedIn, with_app(app, list_areas));
  router.add(Verb::post, "/api/areas/", Access::kSignedIn, with_app(app, create_area));
  router.add(Verb::post, "/api/areas/reorder/", Access::kSignedIn, with_app(app, reorder_areas));
  router.add(Verb::get, "/api/areas/{id}/", Access::kSignedIn, with_app(app, get_area));
  router.add(Verb::patch, "/api/areas/{id}/", Access::kSignedIn, with_app(app, update_area));
  router.add(Verb::delete_, "/api/areas/{id}/", Access::kSignedIn, with_app(app, delete_area));
}

}  // namespace hourloom::server::api
