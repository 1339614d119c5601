/*
 * Creates test accounts through the real sign-up endpoint and keeps the email, password, tokens
 * and user id it returned, so a test can then act as that user.
 */
#include "support/accounts.hpp"

#include <atomic>
#include <stdexcept>

namespace hourloom::test {
namespace json = boost::json;

std::string unique_email() {
  // Static and atomic, so addresses stay distinct across calls and threads in one test process:
  // the first call gives user1, the next user2.
  static std::atomic<int> counter{0};
  return "user" + std::to_string(++counter) + "@example.com";
}

Account sign_up(HttpClient& client, const std::string& timezone) {
  Account account{unique_email(), "correct horse", "", "", 0};
  auto result =
      client.post("/api/auth/signup/", json::object{{"email", account.email},
                                                    {"password", account.password},
                                                    {"password_confirm", account.password},
                                                    {"turnstile_token", "test"},
                                                    {"timezone", timezone}});
  // Any status but 201 throws with the response body, so a broken sign-up fails here rather than
  // later with empty tokens.
  if (result.status != 201) throw std::runtime_error("sign-up failed: " + result.body);
  const auto& body = result.json.as_object();
  // at() throws when the response lacks the tokens or user fields.
  account.access = json::value_to<std::string>(body.at("tokens").at("access"));
  account.refresh = json::value_to<std::string>(body.at("tokens").at("refresh"));
  account.user_id = body.at("user").at("id").as_int64();
  return account;
}

}  // namespace hourloom::test
