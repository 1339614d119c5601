#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/connection.hpp"

namespace hourloom::server::db {

struct RefreshTokenRow {
  std::int64_t id = 0;
  std::int64_t session_id = 0;
  std::int64_t user_id = 0;
  std::int64_t expires_at = 0;
  std::optional<std::int64_t> rotated_at;
  bool session_live = false;
  bool rotated_last = false;  // the session's most recently rotated token
};

// Sign-in sessions and their refresh tokens (stored only as SHA-256 hashes).
class Sessions {
 public:
  explicit Sessions(Connection& conn) : conn_(conn) {}

  std::int64_t create(std::int64_t user_id, std::int64_t now, std::int64_t expires_at);
  bool is_live(std::int64_t session_id, std::int64_t user_id, std::int64_t now);
  void extend(std::int64_t session_id, std::int64_t expires_at);
  void revoke(std::int64_t session_id, std::int64_t now);
  // Revokes every live session of the user and answers their ids.
  std::vector<std::int64_t> revoke_all(std::int64_t user_id, std::int64_t now);

  void add_refresh_token(std::int64_t session_id, const std::string& hash, std::int64_t now,
                         std::int64_t expires_at);
  std::optional<RefreshTokenRow> find_refresh_token(const std::string& hash, std::int64_t now);
  // Marks the token rotated away (once) and as the session's most recently rotated one.
  void mark_rotated(std::int64_t session_id, std::int64_t token_id, std::int64_t now);

 private:
  Connection& conn_;
};

}  // namespace hourloom::server::db
