/*
 * Tests of the query helpers and of the loopback server. Tables of inputs go through url_decode
 * and extract_query_param, and whole sign-ins are driven through a real socket: sign_in starts a
 * server on a free port, runs the wait on another thread and plays the browser with visit. Further
 * tests cover the rules of the listener slot, the timeout and cancellation by a new start.
 */
#include "oauth_loopback.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "browser_visit.hpp"
#include "callback_query.hpp"

namespace hourloom::shell {
namespace {

using test_support::visit;

// Failures come back as "!" plus their message, so both outcomes compare as one string.
std::string decoded(const QueryValue& v) {
  if (auto* text = std::get_if<std::string>(&v)) return *text;
  return "!" + std::get<QueryFailure>(v).message;
}

TEST(CallbackQuery, UrlDecoding) {
  struct Case {
    const char* in;
    std::string out;
  };
  // Traces: "%4" takes one digit and gives U+0004; "x%" and "100%" drop a trailing "%"; "%zz!"
  // drops "%zz".
  const Case cases[] = {
      {"a+b%20c", "a b c"},
      {"4%2F0Ab", "4/0Ab"},
      {"%4", "\x04"},
      {"x%", "x"},
      {"%zz!", "!"},
      {"%41%42", "AB"},
      {"%C3%A9", "\u00C3\u00A9"},  // escaped bytes become code points, one each
      {"\u00e9", "\u00e9"},
      {"100%", "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(url_decode(c.in), c.out) << c.in;
}

TEST(CallbackQuery, ParameterLookup) {
  struct Case {
    const char* request;
    const char* name;
    std::string value;
  };
  // Covers the lookup rules: first match after skipping pieces without "=", case-sensitive keys, a
  // query ending at a second "?", a missing query, a line of one part and an empty request.
  const Case cases[] = {
      {"GET /?code=4%2F0Ab&scope=email+profile&state=S HTTP/1.1\r\nHost: x\r\n\r\n", "code",
       "4/0Ab"},
      {"GET /?code=4%2F0Ab&scope=email+profile&state=S HTTP/1.1", "scope", "email profile"},
      {"GET /?a=1&code&code=2 HTTP/1.1", "code", "2"},  // a piece without "=" is skipped
      {"GET /?code= HTTP/1.1", "code", ""},
      {"GET /?Code=x HTTP/1.1", "code", "!Parameter 'code' not found"},
      {"GET /?x=a=b HTTP/1.1", "x", "a=b"},
      {"GET /?x=1?y=2 HTTP/1.1", "y", "!Parameter 'y' not found"},
      {"GET /favicon.ico HTTP/1.1", "code", "!Parameter 'code' not found"},
      {"GET", "code", "!No path"},
      {"", "code", "!Empty request"},
      {"GET   /?code=spaced   HTTP/1.1", "code", "spaced"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decoded(extract_query_param(c.request, c.name)), c.value) << c.request;
  EXPECT_EQ(escape_html("<script>&\"'"), "&lt;script&gt;&amp;&quot;&#39;");
  // The literal is split so that "b" is not read as part of the hex escape "\xFF".
  EXPECT_EQ(to_valid_utf8("a\xFF"
                          "b\xC3"),
            "a\uFFFDb\uFFFD");
}

// What a sign-in ended with, and every byte the browser side received back.
struct Exchange {
  WaitResult result;
  std::string reply;
};

// The listener exists before begin_wait returns, so the connect in visit succeeds even if the
// waiting thread has not yet reached poll.
Exchange sign_in(const std::string& request, const std::string& state = "S") {
  OAuthLoopback loopback(0);
  auto port = std::get<std::uint16_t>(loopback.start());
  auto wait = std::get<std::function<WaitResult()>>(loopback.begin_wait(state));
  auto result = std::async(std::launch::async, wait);
  std::string reply = visit(port, request);
  return {result.get(), reply};
}

// The failure text, or "" when the wait succeeded.
std::string failure(const WaitResult& r) {
  auto* text = std::get_if<std::string>(&r);
  return text ? *text : "";
}

TEST(OAuthLoopback, AnswersTheOneRedirect) {
  auto ok =
      sign_in("GET /?code=4%2F0Ab&scope=email+profile&state=S HTTP/1.1\r\nHost: localhost\r\n\r\n");
  auto* result = std::get_if<OAuthCallbackResult>(&ok.result);
  ASSERT_TRUE(result) << failure(ok.result);
  EXPECT_EQ(result->code, "4/0Ab");
  // Only the prefix is checked, because the port was chosen by the system.
  EXPECT_EQ(result->redirect_uri.rfind("http://localhost:", 0), 0u);
  EXPECT_EQ(
      ok.reply.rfind(
          "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n",
          0),
      0u);
  EXPECT_NE(ok.reply.find("<h2>Authentication successful!</h2>"), std::string::npos);
  // The reply's end is marked by the closed connection alone.
  EXPECT_EQ(ok.reply.find("Content-Length"), std::string::npos);

  struct Case {
    const char* name;
    std::string request;
    std::string answer;
    const char* page;  // in the reply, or nullptr for no reply at all
  };
  // A nullptr page means the server closed without writing anything.
  const Case cases[] = {
      {"error", "GET /?error=access_denied HTTP/1.1\r\n\r\n", "OAuth error: access_denied",
       "<p>access_denied</p>"},
      {"description", "GET /?error=access_denied&error_description=User+denied HTTP/1.1\r\n\r\n",
       "OAuth error: User denied", "<p>User denied</p>"},
      {"error beats code", "GET /?code=abc&state=S&error=server_error HTTP/1.1\r\n\r\n",
       "OAuth error: server_error", "Authentication failed"},
      {"escaped", "GET /?error=%3Cscript%3Ealert(1)%3C/script%3E HTTP/1.1\r\n\r\n",
       "OAuth error: <script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"favicon first", "GET /favicon.ico HTTP/1.1\r\n\r\n", "No authorization code in callback",
       nullptr},
      {"closed before sending", "", "No authorization code in callback", nullptr},
      {"wrong state", "GET /?code=abc&state=T HTTP/1.1\r\n\r\n",
       "No authorization code in callback", nullptr},
      {"state case matters", "GET /?code=abc&state=s HTTP/1.1\r\n\r\n",
       "No authorization code in callback", nullptr},
      {"code without =", "GET /?code&state=S HTTP/1.1\r\n\r\n", "No authorization code in callback",
       nullptr},
      {"Code=x", "GET /?Code=x&state=S HTTP/1.1\r\n\r\n", "No authorization code in callback",
       nullptr},
  };
  for (const auto& c : cases) {
    auto exchange = sign_in(c.request);
    EXPECT_EQ(failure(exchange.result), c.answer) << c.name;
    if (c.page) {
      EXPECT_NE(exchange.reply.find(c.page), std::string::npos) << c.name << ": " << exchange.reply;
    } else {
      EXPECT_EQ(exchange.reply, "") << c.name;
    }
  }
  // An empty code is still a success, as long as the state matches.
  auto empty_code = sign_in("GET /?code=&state=S HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(std::holds_alternative<OAuthCallbackResult>(empty_code.result));
  EXPECT_EQ(std::get<OAuthCallbackResult>(empty_code.result).code, "");
}

// The listener slot holds at most one listener; start replaces it and begin_wait empties it.
TEST(OAuthLoopback, ListenerSlotRules) {
  OAuthLoopback loopback(0);
  EXPECT_EQ(std::get<std::string>(loopback.begin_wait("S")), "No OAuth server running");
  ASSERT_TRUE(std::holds_alternative<std::uint16_t>(loopback.start()));
  // The second start closes the first listener before it binds.
  auto port = std::get<std::uint16_t>(loopback.start());  // replaces the first listener
  auto wait = loopback.begin_wait("S");
  ASSERT_TRUE(std::holds_alternative<std::function<WaitResult()>>(wait));
  // A second wait finds nothing while the first still owns the listener.
  EXPECT_EQ(std::get<std::string>(loopback.begin_wait("S")), "No OAuth server running");
  auto result = std::async(std::launch::async, std::get<std::function<WaitResult()>>(wait));
  visit(port, "GET /?code=c&state=S HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(std::holds_alternative<OAuthCallbackResult>(result.get()));
  // The listener is gone with the wait: a second redirect finds nothing listening.
  EXPECT_EQ(test_support::connect_loopback(port), -1);
}

// Two ways a wait ends without a redirect: its timeout, or a new start on the same loopback.
TEST(OAuthLoopback, AbandonedWaitsEnd) {
  OAuthLoopback timed(0, std::chrono::milliseconds(200));
  timed.start();
  auto wait = std::get<std::function<WaitResult()>>(timed.begin_wait("S"));
  // Run directly on this thread; with no visitor, poll returns 0 after 200 ms.
  EXPECT_EQ(failure(wait()), "OAuth sign-in timed out");

  // A new start cancels the pending wait and takes the same port again.
  OAuthLoopback fixed(0);
  auto first_port = std::get<std::uint16_t>(fixed.start());
  auto pending =
      std::async(std::launch::async, std::get<std::function<WaitResult()>>(fixed.begin_wait("S")));
  // Gives the waiting thread time to reach poll before the cancel.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A second loopback on the port the pending wait still has open.
  OAuthLoopback same_port(first_port);
  auto restarted = same_port.start();  // the port is still held by the pending wait
  EXPECT_TRUE(std::holds_alternative<std::string>(restarted));
  EXPECT_NE(std::get<std::string>(restarted).find("Failed to bind OAuth server on port"),
            std::string::npos);
  // This start cancels the pending wait and waits for its listener to be closed before binding.
  auto again = fixed.start();
  ASSERT_TRUE(std::holds_alternative<std::uint16_t>(again)) << std::get<std::string>(again);
  // The cancel is reported by the wait itself, as its result.
  EXPECT_EQ(failure(pending.get()), "OAuth sign-in was cancelled");
}

}  // namespace
}  // namespace hourloom::shell
