#pragma once

#include <boost/json.hpp>
#include <string>

#include "support/http_client.hpp"

namespace hourloom::test {

struct Account {
  std::string email;
  std::string password;
  std::string access;
  std::string refresh;
  std::int64_t user_id = 0;
};

// A fresh account made through the sign-up endpoint; every call gets a new address.
Account sign_up(HttpClient& client, const std::string& timezone = "UTC");
std::string unique_email();

}  // namespace hourloom::test
