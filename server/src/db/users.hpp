/*
 * Declares the user row as it is read back, the fields needed to create a user, and the Users
 * repository. The repository runs every user query on a borrowed Connection.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/connection.hpp"

namespace hourloom::server::db {

struct UserRow {
  std::int64_t id = 0;
  std::string email;
  std::optional<std::string> password_hash;  // none: the account has no password yet
  bool is_email_verified = false;
  // These defaults only apply to rows built by hand; read_user sets every field from the database.
  std::string timezone = "UTC";
  bool use_areas = true;
  bool onboarding_completed = false;
  bool activity_form_tour_completed = false;
  int week_start_day = 1;
  std::int64_t created_at = 0;
};

struct NewUser {
  std::string email;
  // An empty optional is inserted as SQL NULL, giving an account with no password.
  std::optional<std::string> password_hash;
  bool is_email_verified = false;
  std::string timezone = "UTC";
  std::string registration_source;
};

class Users {
 public:
  explicit Users(Connection& conn) : conn_(conn) {}

  std::optional<UserRow> find(std::int64_t id);
  std::optional<UserRow> find_by_email(std::string_view email_key);
  // `now` is stored as created_at. The method returns the new user's id.
  std::int64_t create(const NewUser& user, std::int64_t now);

  void set_password(std::int64_t id, const std::string& hash);
  void clear_password(std::int64_t id);
  void set_email_verified(std::int64_t id);
  void set_timezone(std::int64_t id, const std::string& timezone);
  void set_flag(std::int64_t id, std::string_view column, bool value);
  void remove(std::int64_t id);

 private:
  // The connection is not owned and must outlive this object.
  Connection& conn_;
};

}  // namespace hourloom::server::db
