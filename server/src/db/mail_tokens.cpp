/*
 * Stores single-use mail tokens by hash and spends them. A token is spent only if it matches the
 * purpose, is unused and `expires_at` is still after `now`; spending stamps `used_at`, so a second
 * `consume` of the same hash finds nothing.
 */
#include "db/mail_tokens.hpp"

namespace hourloom::server::db {

void MailTokens::create(std::int64_t user_id, const char* purpose, const std::string& hash,
                        std::int64_t expires_at) {
  conn_.run(
      "INSERT INTO mail_tokens (user_id, purpose, token_hash, expires_at) "
      "VALUES (?, ?, ?, ?)",
      user_id, purpose, hash, expires_at);
}

std::optional<std::int64_t> MailTokens::consume(const char* purpose, const std::string& hash,
                                                std::int64_t now) {
  std::optional<std::int64_t> user_id;
  std::int64_t token_id = 0;
  {
    // The query lives in its own braces, so it is finished before the UPDATE runs. Expiry is
    // strict: a token with `expires_at` 5000 is refused at `now` 5000.
    auto s = conn_.query(
        "SELECT id, user_id FROM mail_tokens WHERE token_hash = ? AND purpose = ? "
        "AND used_at IS NULL AND expires_at > ?",
        hash, purpose, now);
    if (!s.next()) return std::nullopt;
    token_id = s.int64(0);
    user_id = s.int64(1);
  }
  // The update is by row id, the id found just above.
  conn_.run("UPDATE mail_tokens SET used_at = ? WHERE id = ?", now, token_id);
  return user_id;
}

}  // namespace hourloom::server::db
