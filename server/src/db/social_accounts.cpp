/*
 * Finds, creates and updates sign-ins linked to an outside provider, keyed by (provider, subject).
 * `create` answers a row built from its own arguments plus the new id. `refresh` first edits the
 * caller's row and then writes both of its fields back, so the row and the database agree
 * afterwards.
 */
#include "db/social_accounts.hpp"

namespace hourloom::server::db {

std::optional<SocialAccountRow> SocialAccounts::find(std::string_view provider,
                                                     std::string_view subject) {
  auto s = conn_.query(
      "SELECT id, user_id, provider, subject, email, name FROM social_accounts "
      "WHERE provider = ? AND subject = ?",
      provider, subject);
  if (!s.next()) return std::nullopt;
  // The columns are read in the order the SELECT lists them.
  return SocialAccountRow{s.int64(0), s.int64(1), s.text(2), s.text(3), s.text(4), s.text(5)};
}

SocialAccountRow SocialAccounts::create(std::int64_t user_id, std::string_view provider,
                                        std::string_view subject, std::string_view email,
                                        std::string_view name, std::int64_t now) {
  conn_.run(
      "INSERT INTO social_accounts (user_id, provider, subject, email, name, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      user_id, provider, subject, email, name, now);
  // `last_insert_id` is read right after the insert, before any other statement on the connection.
  return SocialAccountRow{conn_.last_insert_id(), user_id,
                          std::string(provider),  std::string(subject),
                          std::string(email),     std::string(name)};
}

void SocialAccounts::refresh(SocialAccountRow& account, std::string_view email,
                             std::string_view name) {
  // An empty `email` or `name` keeps the value already in `account`.
  if (!email.empty()) account.email = email;
  if (!name.empty()) account.name = name;
  // Both fields are written every time, even when neither changed.
  conn_.run("UPDATE social_accounts SET email = ?, name = ? WHERE id = ?", account.email,
            account.name, account.id);
}

}  // namespace hourloom::server::db
