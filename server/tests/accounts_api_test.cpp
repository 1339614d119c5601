/*
 * Drives a real TestServer over HTTP through accounts: sign-up, sign-in, token refresh and
 * rotation, sign-out, tampered tokens, validation messages, rate limits, email verification,
 * password reset and change, and profile updates. MailBox captures outgoing mail so tests can take
 * tokens from it and count messages. Some tests change the database directly with sql to make
 * rotations old or remove a password.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "auth/access_token.hpp"
#include "auth/crypto.hpp"
#include "support/accounts.hpp"
#include "support/database_access.hpp"
#include "support/http_client.hpp"
#include "support/mail_box.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;

// Members initialise in declaration order, which this needs: the server is built from the
// mailbox's config, and the client from the server's port.
class AccountsApi : public ::testing::Test {
 protected:
  MailBox mailbox;
  TestServer server{mailbox.config()};
  HttpClient client{server.port()};

  HttpResult login(const std::string& email, const std::string& password) {
    return client.post("/api/auth/login/", json::object{{"email", email}, {"password", password}});
  }
};

TEST_F(AccountsApi, SignUpSignInRefreshAndSignOut) {
  auto signup = client.post("/api/auth/signup/", json::object{{"email", "  New.User@Example.com "},
                                                              {"password", "12345678"},
                                                              {"password_confirm", "12345678"},
                                                              {"turnstile_token", "ok"},
                                                              {"timezone", "Europe/Berlin"},
                                                              {"registration_source", "linux"}});
  ASSERT_EQ(signup.status, 201) << signup.body;
  const auto& user = signup.json.at("user").as_object();
  EXPECT_EQ(user.at("email"), "New.User@Example.com");
  EXPECT_EQ(user.at("is_email_verified"), false);
  EXPECT_EQ(user.at("has_password"), true);
  EXPECT_EQ(user.at("timezone"), "Europe/Berlin");
  EXPECT_EQ(user.at("use_areas"), true);
  EXPECT_EQ(user.at("onboarding_completed"), false);
  EXPECT_EQ(user.at("activity_form_tour_completed"), false);
  // A password sign-up answers without the social_account key at all.
  EXPECT_FALSE(signup.json.as_object().contains("social_account"));

  // Addresses compare without case and surrounding spaces.
  auto signin = login("new.user@EXAMPLE.com", "12345678");
  ASSERT_EQ(signin.status, 200) << signin.body;
  std::string access = json::value_to<std::string>(signin.json.at("tokens").at("access"));
  std::string refresh = json::value_to<std::string>(signin.json.at("tokens").at("refresh"));
  EXPECT_EQ(client.get("/api/auth/profile/", access).json.at("user").at("email"),
            "New.User@Example.com");

  auto renewed = client.post("/api/token/refresh/", json::object{{"refresh", refresh}});
  ASSERT_EQ(renewed.status, 200) << renewed.body;
  std::string access2 = json::value_to<std::string>(renewed.json.at("access"));
  std::string refresh2 = json::value_to<std::string>(renewed.json.at("refresh"));
  // Each refresh rotates the refresh token, returning a new one.
  EXPECT_NE(refresh2, refresh);
  EXPECT_EQ(client.get("/api/auth/profile/", access2).status, 200);

  // Signing out with the refreshed access token also kills the access token issued before the
  // refresh, because both belong to the sign-in session.
  EXPECT_EQ(client.post("/api/auth/logout/", nullptr, access2).status, 200);
  // Sign-out ends the session: its access tokens and refresh tokens all stop working.
  EXPECT_EQ(client.get("/api/auth/profile/", access2).status, 401);
  EXPECT_EQ(client.get("/api/auth/profile/", access).status, 401);
  EXPECT_EQ(client.post("/api/token/refresh/", json::object{{"refresh", refresh2}}).status, 401);
  // The first session is untouched by the second one's sign-out.
  EXPECT_EQ(client
                .get("/api/auth/profile/",
                     json::value_to<std::string>(signup.json.at("tokens").at("access")))
                .status,
            200);
}

// std::nullopt sends no body and no Content-Type; logout must still succeed with only the bearer
// header.
TEST_F(AccountsApi, LogoutWithoutBodyAndWithoutContentType) {
  auto account = sign_up(client);
  auto result = client.send(boost::beast::http::verb::post, "/api/auth/logout/", std::nullopt,
                            {{"Authorization", "Bearer " + account.access}});
  EXPECT_EQ(result.status, 200) << result.body;
}

// Replaying the just-rotated token succeeds and returns a pair different from the first answer,
// and both new refresh tokens then work.
TEST_F(AccountsApi, RotatedRefreshTokenReplayedWithinGraceGetsFreshPair) {
  auto account = sign_up(client);
  auto first = client.post("/api/token/refresh/", json::object{{"refresh", account.refresh}});
  ASSERT_EQ(first.status, 200);
  auto replay = client.post("/api/token/refresh/", json::object{{"refresh", account.refresh}});
  ASSERT_EQ(replay.status, 200) << replay.body;
  EXPECT_NE(replay.json.at("refresh"), first.json.at("refresh"));
  // Both answers stay usable: a second tab and a lost answer both recover.
  for (const auto* answer : {&first, &replay}) {
    auto next =
        client.post("/api/token/refresh/", json::object{{"refresh", answer->json.at("refresh")}});
    EXPECT_EQ(next.status, 200) << next.body;
  }
}

// Moving every rotation time back by 121000 ms (121 s) puts the old token past its replay grace.
// Reusing it then ends the whole session, including the pair from the legitimate refresh.
TEST_F(AccountsApi, RotatedRefreshTokenUsedTwiceAfterGraceEndsTheSession) {
  auto account = sign_up(client);
  auto first = client.post("/api/token/refresh/", json::object{{"refresh", account.refresh}});
  ASSERT_EQ(first.status, 200);
  std::string access2 = json::value_to<std::string>(first.json.at("access"));
  std::string refresh2 = json::value_to<std::string>(first.json.at("refresh"));
  sql(server.database(),
      "UPDATE refresh_tokens SET rotated_at = rotated_at - 121000 WHERE rotated_at IS NOT NULL");

  auto reuse = client.post("/api/token/refresh/", json::object{{"refresh", account.refresh}});
  EXPECT_EQ(reuse.status, 401);
  EXPECT_NE(reuse.first_error("detail").find("sign in again"), std::string::npos) << reuse.body;
  EXPECT_EQ(client.post("/api/token/refresh/", json::object{{"refresh", refresh2}}).status, 401);
  EXPECT_EQ(client.get("/api/auth/profile/", access2).status, 401);
}

// Chain R0 -> R1 -> R2: only R1, the latest to be rotated away, may be replayed. Replaying R0 ends
// the session, so R2 and its access token are refused too.
TEST_F(AccountsApi, OnlyTheTokenRotatedAwayLastIsReplayable) {
  auto account = sign_up(client);
  auto refresh = [&](const json::value& token) {
    return client.post("/api/token/refresh/", json::object{{"refresh", token}});
  };
  auto r1 = refresh(json::value(account.refresh));  // R0 -> R1
  ASSERT_EQ(r1.status, 200);
  auto r2 = refresh(r1.json.at("refresh"));  // R1 -> R2
  ASSERT_EQ(r2.status, 200);
  // R1 is the one rotated away last: a lost answer may replay it.
  EXPECT_EQ(refresh(r1.json.at("refresh")).status, 200);
  // R0 is older, although still inside its grace period: the chain was copied.
  auto reuse = refresh(json::value(account.refresh));
  EXPECT_EQ(reuse.status, 401) << reuse.body;
  EXPECT_EQ(refresh(r2.json.at("refresh")).status, 401);
  EXPECT_EQ(
      client.get("/api/auth/profile/", json::value_to<std::string>(r2.json.at("access"))).status,
      401);
}

// 24 wrong passwords arrive at once, each on its own client. Exactly 5 must be checked (401) and
// 19 refused as throttled (429). Each of the three rounds uses a fresh account, so earlier
// failures do not count.
TEST_F(AccountsApi, SimultaneousWrongPasswordsAreCheckedAtMostFiveTimes) {
  constexpr int kAttempts = 24;
  for (int round = 0; round < 3; ++round) {
    auto account = sign_up(client);
    std::atomic<int> refused{0}, throttled{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kAttempts; ++i) {
      threads.emplace_back([&] {
        HttpClient c(server.port());
        auto r = c.post("/api/auth/login/",
                        json::object{{"email", account.email}, {"password", "wrong password"}});
        (r.status == 401 ? refused : r.status == 429 ? throttled : other)++;
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(refused, 5) << "round " << round;
    EXPECT_EQ(throttled, kAttempts - 5) << "round " << round;
    EXPECT_EQ(other, 0);
  }
}

// A missing or non-string refresh is a 400 with an error under "refresh"; a string that is not a
// token is a 401 with "detail".
TEST_F(AccountsApi, RefreshRefusals) {
  struct Case {
    json::value body;
    int status;
    const char* key;
  };
  const Case cases[] = {
      {json::object{}, 400, "refresh"},
      {json::object{{"refresh", 42}}, 400, "refresh"},
      {json::object{{"refresh", "not-a-token"}}, 401, "detail"},
  };
  for (const auto& c : cases) {
    auto result = client.post("/api/token/refresh/", c.body);
    EXPECT_EQ(result.status, c.status) << result.body;
    EXPECT_FALSE(result.first_error(c.key).empty()) << result.body;
  }
}

// The first whitespace-separated word of secret.key in the data directory, the default key file
// the server creates there, so tokens signed with it pass the signature check.
std::string read_key(const std::filesystem::path& dir) {
  std::ifstream in(dir / "secret.key");
  std::string key;
  in >> key;
  return key;
}

// Swaps the middle segment of a three-part token and keeps header and signature: "h.p.s" becomes
// "h.<new payload>.s"; substr(second) keeps the leading dot.
std::string tampered_payload(const std::string& token, const std::string& payload_json) {
  auto first = token.find('.');
  auto second = token.find('.', first + 1);
  return token.substr(0, first) + "." + server::auth::base64url_encode(payload_json) +
         token.substr(second);
}

TEST_F(AccountsApi, TamperedAccessTokensAreRefusedAndChangeNothing) {
  auto alice = sign_up(client);
  auto bob = sign_up(client);
  server::auth::AccessTokenSigner signer(read_key(server.data_dir()));
  const std::int64_t now = std::time(nullptr);
  auto none_header = server::auth::base64url_encode(R"({"alg":"none","typ":"JWT"})");
  // Payload JSON with sub as a string, session id 1, type access, and the given expiry.
  auto claims = [&](std::int64_t sub, std::int64_t exp) {
    return R"({"sub":")" + std::to_string(sub) + R"(","sid":1,"type":"access","iat":)" +
           std::to_string(now) + R"(,"exp":)" + std::to_string(exp) + "}";
  };
  // Keeps only the middle segment of Alice's access token.
  std::string alice_payload = alice.access.substr(alice.access.find('.') + 1);
  alice_payload = alice_payload.substr(0, alice_payload.find('.'));
  std::string flipped = alice.access;
  // Changes the signature's last character between A and B, so the signature no longer matches.
  flipped.back() = flipped.back() == 'A' ? 'B' : 'A';

  struct Case {
    const char* name;
    std::string token;
  };
  const Case cases[] = {
      {"alg none", none_header + "." + alice_payload + "."},
      {"wrong signature", flipped},
      {"expired", signer.sign(alice.user_id, 1, now - 3600)},
      {"refresh token as access", alice.refresh},
      {"other user's id, old signature",
       tampered_payload(alice.access, claims(bob.user_id, now + 600))},
      // Correctly signed, but Alice's session does not belong to Bob.
      {"other user's id, signed", signer.sign(bob.user_id, 1, now)},
      {"garbage", "a.b.c"},
  };
  // Each token must be refused for a write and a read, with WWW-Authenticate: Bearer. The areas
  // lists checked afterwards show the write created nothing for either account.
  for (const auto& c : cases) {
    auto create = client.post("/api/areas/", json::object{{"name", "Intruder"}}, c.token);
    EXPECT_EQ(create.status, 401) << c.name << ": " << create.body;
    EXPECT_EQ(create.header("www-authenticate"), "Bearer") << c.name;
    EXPECT_EQ(client.get("/api/auth/profile/", c.token).status, 401) << c.name;
  }
  EXPECT_EQ(client.get("/api/areas/", alice.access).json.as_array().size(), 0u);
  EXPECT_EQ(client.get("/api/areas/", bob.access).json.as_array().size(), 0u);
  // Without a token at all, the refusal says no credentials were given.
  EXPECT_EQ(client.get("/api/areas/").first_error("detail"),
            "Authentication credentials were not provided.");
}

TEST_F(AccountsApi, SignUpValidation) {
  auto taken = sign_up(client);
  // Starts from a valid sign-up body and overrides the given fields, so each case breaks exactly
  // one thing.
  auto body = [](json::object changes) {
    json::object b{{"email", "fresh@example.com"},
                   {"password", "12345678"},
                   {"password_confirm", "12345678"},
                   {"turnstile_token", "t"}};
    for (auto& [k, v] : changes) b[k] = v;
    return b;
  };
  struct Case {
    json::object body;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {body({{"email", "not-an-address"}}), "email", "Enter a valid email address."},
      {body({{"email", nullptr}}), "email", "This field is required."},
      {body({{"email", 7}}), "email", "Not a valid string."},
      {body({{"email", " " + taken.email + " "}}), "email",
       "A user with this email already exists."},
      {body({{"password", "1234567"}, {"password_confirm", "1234567"}}), "password",
       "This password is too short. It must contain at least 8 characters."},
      {body({{"password_confirm", "12345679"}}), "password_confirm", "Passwords do not match."},
      {body({{"turnstile_token", ""}}), "turnstile_token", "Please complete the verification."},
  };
  for (const auto& c : cases) {
    auto result = client.post("/api/auth/signup/", c.body);
    EXPECT_EQ(result.status, 400) << json::serialize(c.body);
    EXPECT_EQ(result.first_error(c.field), c.message) << result.body;
  }
  // Taken addresses compare without case.
  std::string upper = taken.email;
  // The unsigned char cast keeps toupper defined for any byte.
  for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(client.post("/api/auth/signup/", body({{"email", upper}})).first_error("email"),
            "A user with this email already exists.");
  // Unknown or offset-only zones are stored as UTC.
  auto odd_zone = client.post("/api/auth/signup/", body({{"timezone", "+05:30"}}));
  ASSERT_EQ(odd_zone.status, 201) << odd_zone.body;
  EXPECT_EQ(odd_zone.json.at("user").at("timezone"), "UTC");
}

// An unknown address and an empty password get the same message, so the answer does not reveal
// which addresses have accounts.
TEST_F(AccountsApi, SignInFailuresAndRateLimit) {
  auto account = sign_up(client);
  auto unknown = login("nobody@example.com", "whatever1");
  EXPECT_EQ(unknown.status, 401);
  EXPECT_EQ(unknown.first_error("detail"), "Invalid email or password.");
  EXPECT_EQ(login(account.email, "").first_error("detail"), "Invalid email or password.");
  // With the empty-password attempt above, these make five failures for this address.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(login(account.email, "wrong password").status, 401);
  // The fifth failure within 15 minutes locks the address, even for the right password.
  auto locked = login(account.email, account.password);
  EXPECT_EQ(locked.status, 429) << locked.body;
  EXPECT_NE(locked.first_error("detail").find("15 minutes"), std::string::npos) << locked.body;
  EXPECT_EQ(login(account.email, account.password).status, 429);
  // Other addresses are not affected.
  auto other = sign_up(client);
  EXPECT_EQ(login(other.email, other.password).status, 200);
}

// The token comes from the verification mail that the sign-up put in the mailbox.
TEST_F(AccountsApi, EmailVerificationThroughTheMailedLink) {
  auto account = sign_up(client);
  std::string token = mailbox.token("verify-email");
  auto verified = client.post("/api/auth/verify-email/", json::object{{"token", token}});
  ASSERT_EQ(verified.status, 200) << verified.body;
  EXPECT_EQ(verified.json.at("message"), "Email verified successfully.");
  EXPECT_EQ(verified.json.at("user").at("is_email_verified"), true);
  // Single use.
  auto again = client.post("/api/auth/verify-email/", json::object{{"token", token}});
  EXPECT_EQ(again.status, 400);
  EXPECT_EQ(again.first_error("detail"), "Invalid or expired verification link.");

  // A verified address gets no new mail, an unknown one neither, and both answer the same.
  auto before = mailbox.mails().size();
  auto resend =
      client.post("/api/auth/resend-verification/", json::object{{"email", account.email}});
  auto unknown =
      client.post("/api/auth/resend-verification/", json::object{{"email", "x@example.com"}});
  EXPECT_EQ(resend.status, 200);
  // Identical bodies, so the answer does not reveal whether the address exists or is verified.
  EXPECT_EQ(resend.body, unknown.body);
  // Mail leaves in order: once a later sign-up's mail is out, nothing else was sent before it.
  auto later = sign_up(client);
  // If either resend had produced mail, the mail after before would not be the later sign-up's.
  auto mails = mailbox.wait_for(before + 1);
  ASSERT_EQ(mails.size(), before + 1);
  EXPECT_EQ(mails.back().to, later.email);
}

// before covers the sign-up's own verification mail. Three resends each add a mail; the fourth is
// 429, and the next mail out belongs to a later sign-up, so the refused resend sent nothing.
TEST_F(AccountsApi, ResendIsRateLimitedPerAddress) {
  auto account = sign_up(client);
  std::size_t before = mailbox.wait_for(1).size();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(client.post("/api/auth/resend-verification/", json::object{{"email", account.email}})
                  .status,
              200);
  }
  EXPECT_EQ(mailbox.wait_for(before + 3).size(), before + 3);
  auto limited =
      client.post("/api/auth/resend-verification/", json::object{{"email", account.email}});
  EXPECT_EQ(limited.status, 429);
  auto later = sign_up(client);
  auto mails = mailbox.wait_for(before + 4);
  ASSERT_EQ(mails.size(), before + 4);
  EXPECT_EQ(mails.back().to, later.email);
}

// The mismatched attempt leaves the token usable, since the matching one after it succeeds. A
// successful reset refuses the old tokens and the old password, and marks the address verified
// although it never was. The token is then spent.
TEST_F(AccountsApi, PasswordResetRevokesEverySession) {
  auto account = sign_up(client);
  auto forgot = client.post("/api/auth/forgot-password/", json::object{{"email", account.email}});
  auto unknown =
      client.post("/api/auth/forgot-password/", json::object{{"email", "nobody@example.com"}});
  ASSERT_EQ(forgot.status, 200);
  EXPECT_EQ(forgot.body, unknown.body);
  std::string token = mailbox.token("reset-password");

  auto mismatch =
      client.post("/api/auth/reset-password/", json::object{{"token", token},
                                                            {"new_password", "brand new pass"},
                                                            {"new_password_confirm", "other"}});
  EXPECT_EQ(mismatch.first_error("new_password_confirm"), "Passwords do not match.");
  auto reset = client.post("/api/auth/reset-password/",
                           json::object{{"token", token},
                                        {"new_password", "brand new pass"},
                                        {"new_password_confirm", "brand new pass"}});
  ASSERT_EQ(reset.status, 200) << reset.body;
  EXPECT_EQ(client.get("/api/auth/profile/", account.access).status, 401);
  EXPECT_EQ(client.post("/api/token/refresh/", json::object{{"refresh", account.refresh}}).status,
            401);
  EXPECT_EQ(login(account.email, account.password).status, 401);
  auto signin = login(account.email, "brand new pass");
  ASSERT_EQ(signin.status, 200);
  EXPECT_EQ(signin.json.at("user").at("is_email_verified"), true);

  auto spent = client.post("/api/auth/reset-password/",
                           json::object{{"token", token},
                                        {"new_password", "another pass"},
                                        {"new_password_confirm", "another pass"}});
  EXPECT_EQ(spent.status, 400);
  EXPECT_EQ(spent.first_error("token"), "Invalid or expired reset link.");
}

// A wrong or missing current password is refused. A successful change keeps the session's access
// token working, as its later use here shows. After password_hash is set to NULL, has_password
// turns false and a new password is set without a current one.
TEST_F(AccountsApi, ChangeAndSetPassword) {
  auto account = sign_up(client);
  auto wrong = client.post("/api/auth/change-password/",
                           json::object{{"current_password", "nope"},
                                        {"new_password", "changed pass"},
                                        {"new_password_confirm", "changed pass"}},
                           account.access);
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(wrong.first_error("current_password"), "Current password is incorrect.");
  auto missing = client.post(
      "/api/auth/change-password/",
      json::object{{"new_password", "changed pass"}, {"new_password_confirm", "changed pass"}},
      account.access);
  EXPECT_EQ(missing.first_error("current_password"), "This field is required.");
  auto changed = client.post("/api/auth/change-password/",
                             json::object{{"current_password", account.password},
                                          {"new_password", "changed pass"},
                                          {"new_password_confirm", "changed pass"}},
                             account.access);
  ASSERT_EQ(changed.status, 200) << changed.body;
  EXPECT_EQ(login(account.email, "changed pass").status, 200);

  // An account without a password (social sign-in) sets one without a current password.
  sql(server.database(),
      "UPDATE users SET password_hash = NULL WHERE id = " + std::to_string(account.user_id));
  EXPECT_EQ(client.get("/api/auth/profile/", account.access).json.at("user").at("has_password"),
            false);
  auto set = client.post(
      "/api/auth/change-password/",
      json::object{{"new_password", "first pass"}, {"new_password_confirm", "first pass"}},
      account.access);
  ASSERT_EQ(set.status, 200) << set.body;
  EXPECT_EQ(client.get("/api/auth/profile/", account.access).json.at("user").at("has_password"),
            true);
  EXPECT_EQ(login(account.email, "first pass").status, 200);
}

TEST_F(AccountsApi, ProfileUpdatesAndOnboarding) {
  auto account = sign_up(client);
  struct Case {
    json::object body;
    const char* field;
  };
  const Case refusals[] = {
      {{{"timezone", "Mars/Olympus"}}, "timezone"},
      {{{"timezone", nullptr}}, "timezone"},
      {{{"use_areas", "yes"}}, "use_areas"},
      {{{"onboarding_completed", 1}}, "onboarding_completed"},
  };
  // Each refused update must name the offending field.
  for (const auto& c : refusals) {
    auto result = client.patch("/api/auth/profile/", c.body, account.access);
    EXPECT_EQ(result.status, 400) << result.body;
    EXPECT_FALSE(result.first_error(c.field).empty()) << result.body;
  }
  // Unknown fields are ignored rather than refused, and the listed ones are applied.
  auto updated = client.patch("/api/auth/profile/",
                              json::object{{"timezone", "America/New_York"},
                                           {"activity_form_tour_completed", true},
                                           {"unknown_field", 1}},
                              account.access);
  ASSERT_EQ(updated.status, 200) << updated.body;
  EXPECT_EQ(updated.json.at("user").at("timezone"), "America/New_York");
  EXPECT_EQ(updated.json.at("user").at("activity_form_tour_completed"), true);

  // complete-onboarding sets onboarding_completed and stores the given use_areas.
  auto onboarded = client.post("/api/auth/complete-onboarding/", json::object{{"use_areas", false}},
                               account.access);
  ASSERT_EQ(onboarded.status, 200) << onboarded.body;
  EXPECT_EQ(onboarded.json.at("user").at("onboarding_completed"), true);
  EXPECT_EQ(onboarded.json.at("user").at("use_areas"), false);
}

}  // namespace
}  // namespace hourloom::test
