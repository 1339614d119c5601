/*
 * Creates and renews sign-in sessions and checks access tokens. Each session pairs a signed access
 * token with a random refresh token; the database keeps only the refresh token's SHA-256 hex
 * digest. An access token is accepted only if its signature verifies and its session is live in
 * the database.
 */
#include "api/sessions.hpp"

#include "api/records.hpp"
#include "api/routes.hpp"
#include "auth/crypto.hpp"
#include "db/sessions.hpp"
#include "domain/time.hpp"

namespace hourloom::server::api {

std::string refresh_token_hash(std::string_view token) {
  return auth::hex(auth::sha256(token));
}

TokenPair renew_session(App& app, db::Connection& conn, std::int64_t user_id,
                        std::int64_t session_id, std::int64_t now) {
  db::Sessions sessions(conn);
  std::string refresh = auth::random_token(32);
  // The refresh token and the session get the same 30-day horizon, so each renewal pushes the
  // session's end forward.
  sessions.add_refresh_token(session_id, refresh_token_hash(refresh), now,
                             now + kRefreshLifetimeMs);
  sessions.extend(session_id, now + kRefreshLifetimeMs);
  // The signer takes seconds, while `now` is in milliseconds.
  return {app.signer.sign(user_id, session_id, now / 1000), std::move(refresh)};
}

TokenPair open_session(App& app, db::Connection& conn, std::int64_t user_id, std::int64_t now) {
  std::int64_t session_id = db::Sessions(conn).create(user_id, now, now + kRefreshLifetimeMs);
  return renew_session(app, conn, user_id, session_id, now);
}

boost::json::object token_pair_json(const TokenPair& tokens) {
  return boost::json::object{{"access", tokens.access}, {"refresh", tokens.refresh}};
}

boost::json::object auth_result(const TokenPair& tokens, const db::UserRow& user) {
  return boost::json::object{{"tokens", token_pair_json(tokens)}, {"user", user_json(user)}};
}

std::optional<http::Caller> authenticate(App& app, std::string_view token,
                                         auth::ExpiryCheck expiry) {
  const std::int64_t now = domain::now_ms();
  auto claims = app.signer.verify(token, now / 1000, expiry);
  if (!claims) return std::nullopt;
  // A valid signature alone is not enough: the session must still be live in the database. A
  // session that is revoked or past its end is refused even while its access token has not
  // expired.
  bool live = app.db.read([&](db::Connection& conn) {
    return db::Sessions(conn).is_live(claims->session_id, claims->user_id, now);
  });
  if (!live) return std::nullopt;
  return http::Caller{claims->user_id, claims->session_id};
}

}  // namespace hourloom::server::api
