#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "support/accounts.hpp"
#include "support/database_access.hpp"
#include "support/fake_oauth_provider.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;

constexpr char kRedirect[] = "http://localhost:21849";
constexpr char kGoogleClient[] = "google-client.apps.example";
constexpr char kAppleClient[] = "app.hourloom.web";

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

json::object code_body(const std::string& code) {
  return json::object{{"authorization_code", code},
                      {"redirect_uri", kRedirect},
                      {"timezone", "Europe/Berlin"},
                      {"registration_source", "linux"}};
}

class SocialSignIn : public ::testing::Test {
 protected:
  FakeOAuthProvider google{{"https://accounts.google.com", kGoogleClient, "google-secret", "", ""}};
  FakeOAuthProvider apple{{"https://appleid.apple.com", kAppleClient, "", "TEAM12345", "KEY67890"}};
  TestServer server{config(), TestServer::SampleData::kOn};
  HttpClient client{server.port()};

  server::Config config() const {
    server::Config c;
    c.google_client_id = kGoogleClient;
    c.google_client_secret = "google-secret";
    c.google_token_url = google.token_url();
    c.apple_client_id = kAppleClient;
    c.apple_team_id = "TEAM12345";
    c.apple_key_id = "KEY67890";
    c.apple_private_key = apple.private_key_pem();
    c.apple_token_url = apple.token_url();
    return c;
  }

  HttpResult google_sign_in(const std::string& code, json::object claims,
                            json::object body_extra = {}) {
    google.issue(code, kRedirect, std::move(claims));
    json::object body = code_body(code);
    for (auto& [key, value] : body_extra) body[key] = value;
    return client.post("/api/auth/google/", body);
  }

  HttpResult apple_sign_in(const std::string& code, json::object claims,
                           json::object body_extra = {}) {
    apple.issue(code, kRedirect, std::move(claims));
    json::object body = code_body(code);
    body["client_id"] = kAppleClient;
    for (auto& [key, value] : body_extra) body[key] = value;
    return client.post("/api/auth/apple/", body);
  }

  std::size_t area_count(const HttpResult& signed_in) {
    auto token = json::value_to<std::string>(signed_in.json.at("tokens").at("access"));
    return client.get("/api/areas/", token).json.as_array().size();
  }

  std::string count(const std::string& table) {
    return sql_text(server.database(), "SELECT COUNT(*) FROM " + table);
  }
};

TEST_F(SocialSignIn, GoogleCreatesAnAccountAndSignsTheSameOneInAgain) {
  auto first = google_sign_in("code-1", {{"sub", "g-1"},
                                         {"email", "Ann@Example.com"},
                                         {"email_verified", true},
                                         {"name", "Ann Example"}});
  ASSERT_EQ(first.status, 200) << first.body;
  const auto& user = first.json.at("user").as_object();
  EXPECT_EQ(user.at("email"), "Ann@Example.com");
  EXPECT_EQ(user.at("is_email_verified"), true);
  EXPECT_EQ(user.at("has_password"), false);
  EXPECT_EQ(user.at("timezone"), "Europe/Berlin");
  EXPECT_EQ(user.at("onboarding_completed"), false);
  EXPECT_EQ(first.json.at("social_account"),
            json::parse(R"({"provider":"google","name":"Ann Example","email":"Ann@Example.com"})"));
  EXPECT_EQ(area_count(first), 5u) << "new social accounts get the sample data";
  EXPECT_EQ(sql_text(server.database(), "SELECT registration_source FROM users"), "linux");

  ASSERT_EQ(google.exchanges().size(), 1u);
  EXPECT_EQ(google.exchanges()[0], (FakeOAuthProvider::Form{{"grant_type", "authorization_code"},
                                                            {"code", "code-1"},
                                                            {"redirect_uri", kRedirect},
                                                            {"client_id", kGoogleClient},
                                                            {"client_secret", "google-secret"}}));

  // The same Google account later, under a new name: the same user, nothing added.
  auto again = google_sign_in(
      "code-2",
      {{"sub", "g-1"}, {"email", "Ann@Example.com"}, {"email_verified", true}, {"name", "Ann E."}});
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.json.at("user").at("id"), user.at("id"));
  EXPECT_EQ(again.json.at("social_account").at("name"), "Ann E.");
  EXPECT_EQ(area_count(again), 5u);
  EXPECT_EQ(count("users"), "1");
  EXPECT_EQ(count("sessions"), "2");
}

TEST_F(SocialSignIn, AnExistingAccountIsLinkedOnlyThroughAVerifiedAddress) {
  for (bool account_verified : {false, true}) {
    SCOPED_TRACE(account_verified ? "existing address verified" : "existing address unverified");
    Account account = sign_up(client);
    if (account_verified) {
      sql(server.database(),
          "UPDATE users SET is_email_verified = 1 WHERE id = " + std::to_string(account.user_id));
    }
    std::string shouting = account.email;
    for (auto& ch : shouting) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string sub = "g-" + account.email;

    auto unverified =
        google_sign_in("u-" + sub, {{"sub", sub}, {"email", shouting}, {"email_verified", false}});
    EXPECT_EQ(unverified.status, 400);
    EXPECT_EQ(unverified.first_error("detail"),
              "An account with this e-mail address already exists. Sign in with your e-mail and "
              "password.");

    auto verified = google_sign_in(
        "v-" + sub, {{"sub", sub}, {"email", shouting}, {"email_verified", true}, {"name", "Ann"}});
    ASSERT_EQ(verified.status, 200) << verified.body;
    EXPECT_EQ(verified.json.at("user").at("id"), account.user_id);
    EXPECT_EQ(verified.json.at("user").at("email"), json::value(account.email));
    EXPECT_EQ(verified.json.at("user").at("is_email_verified"), true);

    // Whoever typed an unverified address at sign-up loses the password and sessions they set
    // up; a verified account keeps both.
    auto refresh = client.post("/api/token/refresh/", json::object{{"refresh", account.refresh}});
    auto login = client.post(
        "/api/auth/login/", json::object{{"email", account.email}, {"password", account.password}});
    EXPECT_EQ(verified.json.at("user").at("has_password"), account_verified);
    EXPECT_EQ(refresh.status, account_verified ? 200 : 401);
    EXPECT_EQ(login.status, account_verified ? 200 : 401);
  }
  EXPECT_EQ(count("users"), "2");
  EXPECT_EQ(count("social_accounts"), "2");
}

TEST_F(SocialSignIn, AppleSignsInWithAServerSignedSecretAndMayGiveNoAddress) {
  auto first =
      apple_sign_in("a-code-1", {{"sub", "a-1"}},
                    {{"first_name", "Ann"}, {"last_name", "Apple"}, {"timezone", "Mars/Base"}});
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.json.at("user").at("email"), "");
  EXPECT_EQ(first.json.at("user").at("is_email_verified"), false);
  EXPECT_EQ(first.json.at("user").at("timezone"), "UTC");
  EXPECT_EQ(first.json.at("social_account"),
            json::parse(R"({"provider":"apple","name":"Ann Apple","email":""})"));
  // The fake provider accepted the exchange only after checking the ES256 client secret.
  EXPECT_EQ(apple.exchanges().at(0).at("client_id"), kAppleClient);

  // A second account without an address does not collide with the first.
  auto second = apple_sign_in("a-code-2", {{"sub", "a-2"}}, {{"timezone", nullptr}});
  ASSERT_EQ(second.status, 200) << second.body;
  EXPECT_NE(second.json.at("user").at("id"), first.json.at("user").at("id"));
  EXPECT_EQ(second.json.at("social_account").at("name"), "");

  // Apple writes email_verified as text.
  for (const char* flag : {"true", "false"}) {
    auto relay = apple_sign_in(std::string("a-code-") + flag,
                               {{"sub", std::string("a-") + flag},
                                {"email", std::string(flag) + "@privaterelay.appleid.com"},
                                {"email_verified", flag}});
    ASSERT_EQ(relay.status, 200) << relay.body;
    EXPECT_EQ(relay.json.at("user").at("is_email_verified"), std::string(flag) == "true");
  }

  // Later sign-ins carry no name; the first one's stays.
  auto again = apple_sign_in("a-code-3", {{"sub", "a-1"}});
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.json.at("user").at("id"), first.json.at("user").at("id"));
  EXPECT_EQ(again.json.at("social_account").at("name"), "Ann Apple");
}

TEST_F(SocialSignIn, PkceVerifierIsPassedOnOnlyWhenSent) {
  google.issue("pkce-1", kRedirect, {{"sub", "g-pkce"}}, "verifier-123");
  json::object body = code_body("pkce-1");
  body["code_verifier"] = "verifier-123";
  auto with = client.post("/api/auth/google/", body);
  ASSERT_EQ(with.status, 200) << with.body;
  EXPECT_EQ(google.exchanges().back().at("code_verifier"), "verifier-123");

  google.issue("pkce-2", kRedirect, {{"sub", "g-pkce"}}, "verifier-456");
  auto without = client.post("/api/auth/google/", code_body("pkce-2"));
  EXPECT_EQ(without.status, 400);
  EXPECT_EQ(without.first_error("detail"), "Missing code verifier.");
  EXPECT_EQ(google.exchanges().back().count("code_verifier"), 0u);
}

TEST_F(SocialSignIn, AProviderRefusalIsShownAsTheProvidersOwnWords) {
  google.issue("elsewhere", "http://localhost:9999", {{"sub", "g-x"}});
  struct Case {
    const char* path;
    json::object body;
    const char* detail;
  };
  json::object apple_body = code_body("never-issued");
  apple_body["client_id"] = kAppleClient;
  const Case cases[] = {
      {"/api/auth/google/", code_body("never-issued"), "Malformed auth code."},  // description
      {"/api/auth/apple/", apple_body, "invalid_grant"},  // no description: the error code
      {"/api/auth/google/", code_body("elsewhere"), "Bad Request"},  // redirect mismatch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    auto result = client.post(c.path, c.body);
    EXPECT_EQ(result.status, 400);
    EXPECT_EQ(result.first_error("detail"), c.detail);
  }
  EXPECT_EQ(count("users"), "0");
}

TEST_F(SocialSignIn, IdentityTokenClaimsAreChecked) {
  struct Case {
    const char* name;
    json::object claims;
    int status;
    const char* detail;
  };
  const Case cases[] = {
      {"audience is another app",
       {{"aud", "someone-else"}},
       400,
       "The Google sign-in was refused: the identity token was issued for another app."},
      {"audience list holds this app",
       {{"aud", json::array{"someone-else", kGoogleClient}}},
       200,
       ""},
      {"audience list without this app",
       {{"aud", json::array{"someone-else"}}},
       400,
       "The Google sign-in was refused: the identity token was issued for another app."},
      {"foreign issuer",
       {{"iss", "https://appleid.apple.com"}},
       400,
       "The Google sign-in was refused: the identity token comes from an unexpected issuer."},
      {"issuer without scheme", {{"iss", "accounts.google.com"}}, 200, ""},
      {"expired",
       {{"exp", now_seconds() - 5}},
       400,
       "The Google sign-in was refused: the identity token has expired."},
      {"no subject",
       {{"sub", nullptr}},
       502,
       "Google sent an answer that could not be read. Please try again."},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json::object claims{{"sub", "g-claims-" + std::to_string(++n)}};
    for (const auto& [key, value] : c.claims) claims[key] = value;
    if (claims.at("sub").is_null()) claims.erase("sub");
    auto result = google_sign_in("claims-" + std::to_string(n), claims);
    EXPECT_EQ(result.status, c.status) << result.body;
    if (c.status != 200) {
      EXPECT_EQ(result.first_error("detail"), c.detail);
    }
  }
  EXPECT_EQ(count("users"), "2");
}

TEST_F(SocialSignIn, AnUnusableProviderAnswerIsABadGateway) {
  const FakeResponse answers[] = {
      {200, "<html>not json</html>", "text/html"},
      {503, "<html>Service Unavailable</html>", "text/html"},
      {400, R"({"unexpected":"shape"})"},
      {200, R"({"access_token":"only"})"},
      {200, R"({"id_token":"not-a-jwt"})"},
      {200, R"({"id_token":"a.!!!.c"})"},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.body);
    google.answer_next(answer);
    auto result = client.post("/api/auth/google/", code_body("any"));
    EXPECT_EQ(result.status, 502);
    EXPECT_EQ(result.first_error("detail"),
              "Google sent an answer that could not be read. Please try again.");
  }
}

TEST_F(SocialSignIn, RequestsItCannotTrustOrUseNeverReachTheProvider) {
  struct Case {
    const char* path;
    json::object body;
    const char* key;
    const char* message;
  };
  const Case cases[] = {
      {"/api/auth/google/",
       {{"id_token", make_id_token({{"sub", "forged"}, {"aud", kGoogleClient}})}},
       "detail",
       "This server accepts Google sign-in only with an authorization code; an identity token "
       "sent by the app cannot be verified here."},
      {"/api/auth/apple/",
       {{"identity_token", "a.b.c"}, {"first_name", "Ann"}},
       "detail",
       "This server accepts Apple sign-in only with an authorization code; an identity token "
       "sent by the app cannot be verified here."},
      {"/api/auth/google/",
       {{"redirect_uri", kRedirect}},
       "authorization_code",
       "This field is required."},
      {"/api/auth/google/",
       {{"authorization_code", "c"}},
       "redirect_uri",
       "This field is required."},
      {"/api/auth/apple/",
       {{"authorization_code", "c"}, {"redirect_uri", kRedirect}, {"client_id", "other.app"}},
       "client_id",
       "This is not the Apple service id of this server."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto result = client.post(c.path, c.body);
    EXPECT_EQ(result.status, 400);
    EXPECT_EQ(result.first_error(c.key), c.message);
  }
  EXPECT_TRUE(google.exchanges().empty());
  EXPECT_TRUE(apple.exchanges().empty());
}

// Settings that are missing, unusable or point nowhere, each on a server of its own.
TEST(SocialSignInSetup, EachProviderSaysWhatIsWrongWithItsSettings) {
  server::Config base;
  base.google_client_id = kGoogleClient;
  base.google_client_secret = "google-secret";
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(closed_port()) + "/token";
  base.google_token_url = nowhere;
  base.apple_client_id = kAppleClient;
  base.apple_team_id = "TEAM12345";
  base.apple_key_id = "KEY67890";
  base.apple_private_key = "-----BEGIN PRIVATE KEY-----\nbm90IGEga2V5\n-----END PRIVATE KEY-----\n";
  base.apple_token_url = nowhere;

  const char* google_off = "Google sign-in is not configured on this server.";
  const char* apple_off = "Apple sign-in is not configured on this server.";
  struct Case {
    const char* provider;
    std::function<void(server::Config&)> change;
    int status;
    const char* detail;
  };
  const Case cases[] = {
      {"google", [](auto& c) { c.google_client_id.clear(); }, 400, google_off},
      {"google", [](auto& c) { c.google_client_secret.clear(); }, 400, google_off},
      {"apple", [](auto& c) { c.apple_client_id.clear(); }, 400, apple_off},
      {"apple", [](auto& c) { c.apple_team_id.clear(); }, 400, apple_off},
      {"apple", [](auto& c) { c.apple_key_id.clear(); }, 400, apple_off},
      {"apple", [](auto& c) { c.apple_private_key.clear(); }, 400, apple_off},
      {"google", [](auto&) {}, 502, "Google could not be reached. Please try again."},
      {"apple", [](auto&) {}, 500, "Apple sign-in is not set up correctly on this server."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    server::Config config = base;
    c.change(config);
    TestServer server(config);
    HttpClient client(server.port());
    json::object body = code_body("code");
    auto result = client.post(std::string("/api/auth/") + c.provider + "/", body);
    EXPECT_EQ(result.status, c.status) << result.body;
    EXPECT_EQ(result.first_error("detail"), c.detail);
  }
}

}  // namespace
}  // namespace hourloom::test
