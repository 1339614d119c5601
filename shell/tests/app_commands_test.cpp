/*
 * Tests the commands from register_app_commands through a fixture whose opener and window services
 * record their requests and can be made to fail, and also the own_page_path and redirect_matches
 * helpers. call copies the bridge's path: an unknown name or failed argument check answers at
 * once, otherwise the handler's reply fulfils a promise. The OAuth tests use a real loopback
 * listener on a free port with a two-second wait.
 */
#include "app_commands.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <chrono>
#include <future>
#include <vector>

#include "oauth/tests/browser_visit.hpp"
#include "platform/task_pool.hpp"
#include "web_address.hpp"

namespace hourloom::shell {
namespace {

namespace json = boost::json;
using namespace std::chrono_literals;

struct Answer {
  bool ok = false;
  std::string body;  // JSON on success, the text on failure
};

// The command table with stand-ins for the browser and the sign-in window.
class AppCommands : public ::testing::Test {
 protected:
  // As in the program, blocking tasks go to a one-thread pool, so the OAuth wait runs off the test
  // thread.
  AppCommands() {
    register_app_commands(table_, AppCommandServices{oauth_, labels_,
                                                     [this](std::function<void()> task) {
                                                       blocking_.post(std::move(task));
                                                     },
                                                     [this](const std::string& url) {
                                                       opened_.push_back(url);
                                                       return opener_error_;
                                                     },
                                                     [this](const SignInWindowRequest& request) {
                                                       windows_.push_back(request);
                                                       return window_error_;
                                                     }});
  }

  // Calls like the bridge: arguments checked first, then the handler.
  std::future<Answer> call(const std::string& name, const std::string& args = "{}") {
    // Shared because the reply may run on the blocking thread after call has returned.
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    const platform::Command* command = table_.find(name);
    if (!command) {
      promise->set_value({false, "unknown command"});
      return future;
    }
    // The arguments must be a JSON object; as_object throws for anything else.
    const json::object parsed = json::parse(args).as_object();
    if (std::string error = platform::check_arguments(*command, parsed); !error.empty()) {
      promise->set_value({false, error});
      return future;
    }
    command->handler(parsed, platform::CommandReply([promise](bool ok, std::string body) {
                       promise->set_value({ok, std::move(body)});
                     }));
    return future;
  }

  // A reply later than five seconds records a failure, but get still blocks until it comes.
  Answer now(const std::string& name, const std::string& args = "{}") {
    auto future = call(name, args);
    EXPECT_EQ(future.wait_for(5s), std::future_status::ready) << name;
    return future.get();
  }

  OAuthLoopback oauth_{0, 2s};  // any free port; a short time-out for the abandoned wait
  WindowLabels labels_;
  platform::TaskPool blocking_{1};
  platform::CommandTable table_;
  std::vector<std::string> opened_;
  std::string opener_error_;
  std::vector<SignInWindowRequest> windows_;
  std::string window_error_;
};

// Accepted addresses reach the opener byte for byte, and success answers with the JSON text null.
TEST_F(AppCommands, OpenUrlHandsOnlyAbsoluteWebAddressesToTheBrowserUnchanged) {
  const std::string good = "https://accounts.example/o/auth?scope=openid+email&state=a%2Fb#x";
  Answer answer = now("open_url", json::serialize(json::object{{"url", good}}));
  EXPECT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(now("open_url", R"({"url":"http://127.0.0.1:8080/"})").ok, true);
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0], good);

  // Empty, scheme-less, relative, non-web schemes, empty hosts, spaces, control characters and
  // option-like text are all refused with the same message.
  for (const char* bad : {"", "accounts.example/auth", "/relative", "file:///etc/passwd",
                          "javascript:alert(1)", "ftp://host/x", "https://", "http:///path",
                          "https://host/a b", "https://host/\n", "--help", "mailto:a@b.example"}) {
    Answer refused = now("open_url", json::serialize(json::object{{"url", bad}}));
    EXPECT_FALSE(refused.ok) << bad;
    EXPECT_NE(refused.body.find("Only absolute http and https addresses"), std::string::npos)
        << refused.body;
  }
  EXPECT_EQ(opened_.size(), 2u);  // none of them reached the opener

  // The opener's error text is returned to the page unchanged.
  opener_error_ = "Failed to execute child process \"nobrowser\" (No such file or directory)";
  Answer failed = now("open_url", R"({"url":"https://example.org/"})");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.body, opener_error_);

  // Both are stopped by check_arguments before the handler runs.
  EXPECT_FALSE(now("open_url", "{}").ok);            // missing argument
  EXPECT_FALSE(now("open_url", R"({"url":5})").ok);  // mistyped argument
}

// The start answer is the listening port as decimal text.
TEST_F(AppCommands, BrowserRoadAnswersTheCodeAndTheLoopbackRedirectAddress) {
  EXPECT_EQ(now("wait_for_oauth_callback", R"({"state":"S"})").body, "No OAuth server running");

  Answer started = now("start_oauth_server");
  ASSERT_TRUE(started.ok) << started.body;
  const auto port = static_cast<std::uint16_t>(std::stoi(started.body));
  auto waiting = call("wait_for_oauth_callback", R"({"state":"S"})");
  // The listener now belongs to the wait: a second wait finds none, the first keeps waiting.
  EXPECT_EQ(now("wait_for_oauth_callback", R"({"state":"S"})").body, "No OAuth server running");
  EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout);

  // The code arrives percent-decoded, 4%2F0Ab becoming 4/0Ab, and the redirect address names
  // localhost with the same port.
  test_support::visit(port, "GET /?code=4%2F0Ab&scope=email+profile&state=S HTTP/1.1\r\n\r\n");
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  Answer answer = waiting.get();
  ASSERT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(json::parse(answer.body),
            json::parse(R"({"code":"4/0Ab","redirect_uri":"http://localhost:)" +
                        std::to_string(port) + "\"}"));
}

// With the two-second wait of the fixture, the second wait times out well within its ten seconds.
TEST_F(AppCommands, AbandonedWaitsEndWithATextAndFreeThePort) {
  ASSERT_TRUE(now("start_oauth_server").ok);
  auto first = call("wait_for_oauth_callback", R"({"state":"S"})");
  // A new sign-in cancels the pending one instead of failing on a port it still holds.
  Answer restarted = now("start_oauth_server");
  EXPECT_TRUE(restarted.ok) << restarted.body;
  ASSERT_EQ(first.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(first.get().body, "OAuth sign-in was cancelled");

  auto second = call("wait_for_oauth_callback", R"({"state":"S"})");
  ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
  Answer timed_out = second.get();
  EXPECT_FALSE(timed_out.ok);
  EXPECT_NE(timed_out.body.find("timed out"), std::string::npos) << timed_out.body;
  // The port was freed by the timeout, so a new start succeeds.
  EXPECT_TRUE(now("start_oauth_server").ok);
}

TEST_F(AppCommands, SignInWindowNeedsAnAbsoluteAddressAndAFreeLabel) {
  const std::string request =
      R"({"url":"https://appleid.example/auth?client_id=c","redirectPrefix":"https://hourloom.example","label":"apple-auth","title":"Sign in with Apple"})";
  Answer opened = now("open_oauth_webview", request);
  EXPECT_TRUE(opened.ok) << opened.body;
  ASSERT_EQ(windows_.size(), 1u);
  EXPECT_EQ(windows_[0].url, "https://appleid.example/auth?client_id=c");
  EXPECT_EQ(windows_[0].redirect_prefix, "https://hourloom.example");
  EXPECT_EQ(windows_[0].label, "apple-auth");
  EXPECT_EQ(windows_[0].title, "Sign in with Apple");

  // Four requests reached the window service: the first, the one after the release, the failed one
  // and the last; the refused duplicate and the relative address never did.
  Answer twice = now("open_oauth_webview", request);
  EXPECT_FALSE(twice.ok);
  EXPECT_EQ(twice.body, "A window labelled \"apple-auth\" is already open");
  labels_.release("apple-auth");  // what the window does when it is gone
  EXPECT_TRUE(now("open_oauth_webview", request).ok);
  labels_.release("apple-auth");

  Answer relative =
      now("open_oauth_webview",
          R"({"url":"/auth","redirectPrefix":"https://hourloom.example","label":"x","title":"t"})");
  EXPECT_FALSE(relative.ok);
  // rfind with position 0 returns 0 only when the body begins with this text.
  EXPECT_EQ(relative.body.rfind("Invalid URL \"/auth\": ", 0), 0u) << relative.body;

  window_error_ = "the window could not be created";
  Answer refused = now("open_oauth_webview", request);
  EXPECT_EQ(refused.body, window_error_);
  window_error_.clear();
  EXPECT_TRUE(now("open_oauth_webview", request).ok);  // a failed window keeps no label
  EXPECT_EQ(windows_.size(), 4u);

  // The missing redirectPrefix, label and title fail the argument check.
  EXPECT_FALSE(now("open_oauth_webview", R"({"url":"https://a.example/"})").ok);
}

TEST_F(AppCommands, SignInRoadsThatCannotWorkAreRefusedBeforeAnythingOpens) {
  // A redirect prefix that every first page load would match, or that no provider redirects to.
  for (const char* prefix : {"", "/", "hourloom.example", "https://", "javascript:x", " "}) {
    json::object request{{"url", "https://appleid.example/auth?client_id=c"},
                         {"redirectPrefix", prefix},
                         {"label", "apple-auth"},
                         {"title", "Sign in with Apple"}};
    Answer refused = now("open_oauth_webview", json::serialize(request));
    EXPECT_FALSE(refused.ok) << prefix;
    EXPECT_EQ(
        refused.body.rfind("The sign-in window needs the address the provider redirects to", 0), 0u)
        << refused.body;
  }
  // An authorization address built without the provider's client identifier.
  for (const char* url : {"https://accounts.example/o/oauth2/auth?client_id=&state=s",
                          "https://accounts.example/auth?response_type=code&client_id",
                          "https://appleid.example/auth?client_id=&redirect_uri=https%3A%2F%2Fa"}) {
    Answer refused = now("open_url", json::serialize(json::object{{"url", url}}));
    EXPECT_FALSE(refused.ok) << url;
    EXPECT_EQ(refused.body,
              "This sign-in is not set up in this build: the address names no client_id")
        << url;
    json::object request{{"url", url},
                         {"redirectPrefix", "https://hourloom.example"},
                         {"label", "apple-auth"},
                         {"title", "Sign in with Apple"}};
    EXPECT_EQ(now("open_oauth_webview", json::serialize(request)).body, refused.body);
  }
  // No refused request reached the opener or the window service.
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(windows_.empty());
  EXPECT_TRUE(now("open_url", R"({"url":"https://accounts.example/auth?client_id=c1"})").ok);
}

// Only the exact origin passes: another host, a port or user information is refused, a missing
// path becomes /, and the query and fragment are kept.
TEST(OwnPagePath, TakesOnlyAddressesOfTheProgramsOwnOrigin) {
  const struct {
    const char* text;
    std::optional<std::string> path;
  } cases[] = {
      {"hourloom://app/verify-email/abc_-1", "/verify-email/abc_-1"},
      {"hourloom://app/reset-password/t?x=1#top", "/reset-password/t?x=1#top"},
      {"hourloom://app/", "/"},
      {"hourloom://app", "/"},
      {"hourloom://app?from=mail", "/?from=mail"},
      {"hourloom://app.example/signup", std::nullopt},
      {"hourloom://app:8080/signup", std::nullopt},
      {"hourloom://user@app/signup", std::nullopt},
      {"hourloom://elsewhere/signup", std::nullopt},
      {"https://app/signup", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"hourloom://app/a b", std::nullopt},
      {"hourloom://app/a\nb", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(own_page_path(c.text, "hourloom://app"), c.path) << c.text;
}

// A plain, case-sensitive compare of leading characters; a prefix ending in a slash keeps out
// look-alike hosts such as hourloom.example.evil.
TEST(RedirectMatch, ComparesTheLeadingCharactersOfTheNormalisedAddress) {
  struct Case {
    const char* target;
    const char* prefix;
    bool matches;
  };
  const Case cases[] = {
      {"https://hourloom.example/?code=c1&state=s1", "https://hourloom.example", true},
      {"https://hourloom.example/?code=c1", "https://hourloom.example/", true},
      {"https://hourloom.example.evil/?code=c1", "https://hourloom.example/", false},
      {"https://appleid.example/auth/other", "https://hourloom.example", false},
      {"https://Hourloom.example/", "https://hourloom.example", false},  // WebKit lower-cases first
      {"https://hourloom.example", "https://hourloom.example/", false},
      {"http://hourloom.example/", "https://hourloom.example", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(redirect_matches(c.target, c.prefix), c.matches) << c.target;
}

}  // namespace
}  // namespace hourloom::shell
