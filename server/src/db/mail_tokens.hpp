#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/connection.hpp"

namespace hourloom::server::db {

// Single-use tokens sent by mail (e-mail verification, password reset), stored hashed.
class MailTokens {
 public:
  explicit MailTokens(Connection& conn) : conn_(conn) {}

  void create(std::int64_t user_id, const char* purpose, const std::string& hash,
              std::int64_t expires_at);
  // Spends a valid token and answers its user; none when unknown, spent or expired.
  std::optional<std::int64_t> consume(const char* purpose, const std::string& hash,
                                      std::int64_t now);

 private:
  Connection& conn_;
};

}  // namespace hourloom::server::db
