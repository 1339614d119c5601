#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/connection.hpp"

namespace hourloom::server::db {

struct SocialAccountRow {
  std::int64_t id = 0;
  std::int64_t user_id = 0;
  std::string provider;
  std::string subject;
  std::string email;
  std::string name;
};

// Sign-ins through an outside provider, one per (provider, subject), each owned by one user.
class SocialAccounts {
 public:
  explicit SocialAccounts(Connection& conn) : conn_(conn) {}

  std::optional<SocialAccountRow> find(std::string_view provider, std::string_view subject);
  SocialAccountRow create(std::int64_t user_id, std::string_view provider, std::string_view subject,
                          std::string_view email, std::string_view name, std::int64_t now);
  // Keeps what the provider told us last; empty values leave the stored ones.
  void refresh(SocialAccountRow& account, std::string_view email, std::string_view name);

 private:
  Connection& conn_;
};

}  // namespace hourloom::server::db
