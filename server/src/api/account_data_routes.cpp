/*
 * Two signed-in POST routes wipe a user's data once the body's confirmation field reads "delete".
 * Clearing removes areas, activities, entries and tile positions but keeps the account. Deleting
 * revokes every session, removes the user and closes its live connections. Both find the running
 * entry first inside the same write. When there was one, both publish its deletion so open live
 * clients drop it.
 */
#include "api/routes.hpp"
#include "db/entries.hpp"
#include "db/sessions.hpp"
#include "db/users.hpp"
#include "domain/time.hpp"
#include "http/api_error.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::Reply;
using http::RequestContext;

namespace {

// A missing key, a non-string value or any string but exactly "delete" all give the same field
// error.
void check_confirmation(RequestContext& ctx) {
  const json::value* word = ctx.body().if_contains("confirmation");
  if (!word || !word->is_string() || word->as_string() != "delete") {
    throw http::ApiError::field("confirmation", "Type \"delete\" to confirm.");
  }
}

// The live frame that tells connected clients an entry is gone.
json::object deleted(std::int64_t entry_id) {
  return json::object{{"type", "entry_deleted"}, {"entry_id", entry_id}};
}

// Areas, activities, entries and tile positions go; the account and its sessions stay.
Reply clear_all_data(App& app, RequestContext& ctx) {
  check_confirmation(ctx);
  const std::int64_t user_id = ctx.caller().user_id;
  app.db.write([&](db::Connection& conn) {
    // The running entry is read before the rows go, since it cannot be found afterwards.
    auto entry = db::Entries(conn).running(user_id);
    conn.run("DELETE FROM time_entries WHERE user_id = ?", user_id);
    conn.run("DELETE FROM tile_positions WHERE user_id = ?", user_id);
    // Parent links are cleared first, so no activity still points at another one when the
    // activities are deleted.
    conn.run("UPDATE activities SET parent_id = NULL WHERE user_id = ?", user_id);
    conn.run("DELETE FROM activities WHERE user_id = ?", user_id);
    conn.run("DELETE FROM areas WHERE user_id = ?", user_id);
    if (entry) publish(app, user_id, deleted(entry->id));
  });
  return Reply::json(json::object{{"message", "All your data has been cleared."}});
}

// The account and everything of it; every session ends and every live connection closes.
Reply delete_account(App& app, RequestContext& ctx) {
  check_confirmation(ctx);
  const std::int64_t user_id = ctx.caller().user_id;
  app.db.write([&](db::Connection& conn) {
    // Revocation uses the current time, and the entry's deletion is published before the user's
    // live connections are closed.
    auto entry = db::Entries(conn).running(user_id);
    db::Sessions(conn).revoke_all(user_id, domain::now_ms());
    db::Users(conn).remove(user_id);
    if (entry) publish(app, user_id, deleted(entry->id));
    close_user_connections(app, user_id);
  });
  return Reply::json(json::object{{"message", "Your account has been deleted."}});
}

}  // namespace

void add_account_data_routes(http::Router& router, App& app) {
  router.add(http::Verb::post, "/api/auth/clear-all-data/", http::Access::kSignedIn,
             with_app(app, clear_all_data));
  router.add(http::Verb::post, "/api/auth/delete-account/", http::Access::kSignedIn,
             with_app(app, delete_account));
}

}  // namespace hourloom::server::api
