/*
 * Runs a real sign-up request against a local HTTP server that answers as the verification
 * service, once per case. Each case checks the status and error the client sees, and the form the
 * server posted to the verifier. The handler runs on the local server's own thread, so the verdict
 * it returns and the requests it records are shared under a mutex and reset before each case.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "support/fake_http_server.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;

// Sign-up against a stand-in verification service whose verdict each case chooses.
TEST(VerificationCheck, SignUpFollowsTheVerifiersVerdict) {
  std::mutex mutex;
  FakeResponse verdict;
  std::vector<std::map<std::string, std::string>> asked;
  FakeHttpServer verifier([&](const FakeRequest& request) {
    std::lock_guard lock(mutex);
    asked.push_back(parse_form(request.body));
    return verdict;
  });

  const std::string refused = "Verification failed. Please try again.";
  // A URL on the port from closed_port(), for the case where the service cannot be reached at all.
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(closed_port()) + "/siteverify";
  const std::string unreachable =
      "The verification service could not be reached. Please try again.";
  struct Case {
    const char* name;
    std::string secret;
    std::string url;
    FakeResponse verdict;
    int status;
    const char* key;
    std::string message;
  };
  const Case cases[] = {
      {"accepted",
       "s3cret",
       verifier.url("/siteverify"),
       {200, R"({"success":true})"},
       201,
       "",
       ""},
      {"refused",
       "s3cret",
       verifier.url("/siteverify"),
       {200, R"({"success":false,"error-codes":["invalid-input-response"]})"},
       400,
       "turnstile_token",
       refused},
      {"no verdict in the answer",
       "s3cret",
       verifier.url("/siteverify"),
       {200, "<html>"},
       400,
       "turnstile_token",
       refused},
      {"service failing",
       "s3cret",
       verifier.url("/siteverify"),
       {503, "busy"},
       502,
       "detail",
       unreachable},
      {"service unreachable", "s3cret", nowhere, {}, 502, "detail", unreachable},
      {"no secret: not asked",
       "",
       verifier.url("/siteverify"),
       {200, R"({"success":false})"},
       201,
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard lock(mutex);
      verdict = c.verdict;
      asked.clear();
    }
    server::Config config;
    config.verification_secret = c.secret;
    config.verification_url = c.url;
    // A fresh server for each case picks up that case's secret and URL.
    TestServer server(config);
    HttpClient client(server.port());
    auto result = client.post("/api/auth/signup/", json::object{{"email", "ann@example.com"},
                                                                {"password", "12345678"},
                                                                {"password_confirm", "12345678"},
                                                                {"turnstile_token", "token-1"}});
    EXPECT_EQ(result.status, c.status) << result.body;
    // Only failures carry an error, under the key each case names.
    if (c.status != 201) {
      EXPECT_EQ(result.first_error(c.key), c.message);
    }

    std::lock_guard lock(mutex);
    // With no secret the server never asks the verifier, even though its verdict would refuse, and
    // requests to the closed port never reach the recorder; otherwise exactly one form carrying
    // the secret and the client's token is expected.
    if (c.secret.empty() || c.url == nowhere) {
      EXPECT_TRUE(asked.empty());
    } else {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0], (std::map<std::string, std::string>{{"secret", "s3cret"},
                                                              {"response", "token-1"}}));
    }
  }
}

}  // namespace
}  // namespace hourloom::test
