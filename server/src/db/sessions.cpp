/*
 * Keeps sign-in sessions and their refresh tokens, looked up by hash. A session is live while it
 * is neither revoked nor past `expires_at`. `find_refresh_token` joins a token to its session and
 * reports that liveness, plus whether the token is the session's last rotated one. `mark_rotated`
 * moves both the token's `rotated_at` and the session's pointer.
 */
#include "db/sessions.hpp"

namespace hourloom::server::db {

std::int64_t Sessions::create(std::int64_t user_id, std::int64_t now, std::int64_t expires_at) {
  conn_.run("INSERT INTO sessions (user_id, created_at, expires_at) VALUES (?, ?, ?)", user_id, now,
            expires_at);
  return conn_.last_insert_id();
}

// All three conditions must hold, and expiry is strict; the user check rejects a session id that
// belongs to someone else.
bool Sessions::is_live(std::int64_t session_id, std::int64_t user_id, std::int64_t now) {
  auto s = conn_.query(
      "SELECT 1 FROM sessions WHERE id = ? AND user_id = ? AND revoked_at IS NULL AND expires_at > "
      "?",
      session_id, user_id, now);
  return s.next();
}

void Sessions::extend(std::int64_t session_id, std::int64_t expires_at) {
  conn_.run("UPDATE sessions SET expires_at = ? WHERE id = ?", expires_at, session_id);
}

void Sessions::revoke(std::int64_t session_id, std::int64_t now) {
  // The `revoked_at IS NULL` guard keeps the time of the first revocation.
  conn_.run("UPDATE sessions SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL", now,
            session_id);
}

// The select and the update use the same filter; the braces finish the query before the update
// runs.
std::vector<std::int64_t> Sessions::revoke_all(std::int64_t user_id, std::int64_t now) {
  std::vector<std::int64_t> ids;
  {
    auto s =
        conn_.query("SELECT id FROM sessions WHERE user_id = ? AND revoked_at IS NULL", user_id);
    while (s.next()) ids.push_back(s.int64(0));
  }
  conn_.run("UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL", now,
            user_id);
  return ids;
}

void Sessions::add_refresh_token(std::int64_t session_id, const std::string& hash, std::int64_t now,
                                 std::int64_t expires_at) {
  conn_.run(
      "INSERT INTO refresh_tokens (session_id, token_hash, created_at, expires_at) "
      "VALUES (?, ?, ?, ?)",
      session_id, hash, now, expires_at);
}

std::optional<RefreshTokenRow> Sessions::find_refresh_token(const std::string& hash,
                                                            std::int64_t now) {
  // Column 6 is false while the session has no rotated token, since `t.id` is never null. A token
  // whose hash is unknown answers none.
  auto s = conn_.query(
      "SELECT t.id, t.session_id, s.user_id, t.expires_at, t.rotated_at, "
      "s.revoked_at IS NULL AND s.expires_at > ?, s.last_rotated_token_id IS NOT DISTINCT FROM "
      "t.id "
      "FROM refresh_tokens t JOIN sessions s ON s.id = t.session_id "
      "WHERE t.token_hash = ?",
      now, hash);
  if (!s.next()) return std::nullopt;
  return RefreshTokenRow{s.int64(0),          s.int64(1),   s.int64(2),  s.int64(3),
                         s.optional_int64(4), s.boolean(5), s.boolean(6)};
}

void Sessions::mark_rotated(std::int64_t session_id, std::int64_t token_id, std::int64_t now) {
  // The session pointer moves only when this call actually stamps the token, so repeating it for
  // an already rotated token changes nothing.
  if (conn_.run("UPDATE refresh_tokens SET rotated_at = ? WHERE id = ? AND rotated_at IS NULL", now,
                token_id) > 0) {
    conn_.run("UPDATE sessions SET last_rotated_token_id = ? WHERE id = ?", token_id, session_id);
  }
}

}  // namespace hourloom::server::db
