/*
 * Lists and saves where each of the signed-in user's activity tiles sits on a grid of 12 columns.
 * Saving checks the whole "positions" array before any write; one bad item rejects the request. In
 * the write transaction, only ids found in the user's Activities parents set are kept, and a
 * repeated id keeps its first place. The stored set is then replaced as a whole. Both routes
 * answer with the list as read back from the database.
 */
#include <set>

#include "api/records.hpp"
#include "api/routes.hpp"
#include "db/activities.hpp"
#include "db/tile_positions.hpp"
#include "http/api_error.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::ApiError;
using http::Reply;
using http::RequestContext;

namespace {

// Columns are numbered 0 to 11, and rows 0 to 10000 inclusive.
constexpr std::int64_t kColumns = 12;
constexpr std::int64_t kMaxRow = 10000;

// Only a value stored as a signed 64-bit integer passes; a missing key, a string, a fractional
// number and an unsigned-only value all give nullopt.
std::optional<std::int64_t> whole(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_int64()) return std::nullopt;
  return v->as_int64();
}

Reply list_positions(App& app, RequestContext& ctx) {
  auto list = app.db.read(
      [&](db::Connection& conn) { return db::TilePositions(conn).list(ctx.caller().user_id); });
  return Reply::json(tile_positions_json(list));
}

Reply save_positions(App& app, RequestContext& ctx) {
  const json::value* list = ctx.body().if_contains("positions");
  if (!list || !list->is_array())
    throw ApiError::field("positions", "Expected a list of tile positions.");
  std::vector<db::TilePosition> positions;
  for (const auto& item : list->as_array()) {
    const json::object* o = item.if_object();
    // A non-object item leaves all three values empty, so it fails with the same message as
    // missing keys.
    auto activity = o ? whole(*o, "activityId") : std::nullopt;
    auto col = o ? whole(*o, "col") : std::nullopt;
    auto row = o ? whole(*o, "row") : std::nullopt;
    if (!activity || !col || !row) {
      throw ApiError::field("positions",
                            "Each position needs whole-number activityId, col and row.");
    }
    if (*col < 0 || *col >= kColumns)
      throw ApiError::field("positions", "col must be between 0 and 11.");
    if (*row < 0 || *row > kMaxRow)
      throw ApiError::field("positions", "row must be between 0 and 10000.");
    positions.push_back({*activity, *col, *row});
  }
  const std::int64_t user_id = ctx.caller().user_id;
  auto stored = app.db.write([&](db::Connection& conn) {
    // Activities deleted meanwhile (or anyone else's) are dropped; a repeat keeps its first place.
    auto own = db::Activities(conn).parents(user_id);
    std::set<std::int64_t> seen;
    std::vector<db::TilePosition> kept;
    for (const auto& p : positions) {
      // insert(...).second is false for a repeated id, so only its first position is kept.
      if (own.count(p.activity_id) && seen.insert(p.activity_id).second) kept.push_back(p);
    }
    db::TilePositions tiles(conn);
    // The user's stored positions are replaced as a whole, so tiles not sent are no longer stored.
    tiles.replace(user_id, kept);
    return tiles.list(user_id);
  });
  return Reply::json(tile_positions_json(stored));
}

}  // namespace

void add_tile_position_routes(http::Router& router, App& app) {
  using http::Access;
  using http::Verb;
  router.add(Verb::get, "/api/tile-positions/", Access::kSignedIn, with_app(app, list_positions));
  router.add(Verb::post, "/api/tile-positions/save/", Access::kSignedIn,
             with_app(app, save_positions));
}

}  // namespace hourloom::server::api
