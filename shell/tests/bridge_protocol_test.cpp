/*
 * Tests the bridge's message parsing, origin handling, script generation and reply object from
 * outside. A fixture fills a CommandTable with four commands of differing argument shapes, one of
 * them with its own extra check. It parses each text against that table with two known credential
 * names. Each refused text must give no request and an exact error text, and each accepted one a
 * request of the matching variant. Separate tests check how URIs reduce to origins, how origins
 * become match patterns, that values are embedded as JSON literals in generated scripts, and that
 * a CommandReply answers exactly once.
 */
#include "platform/bridge_protocol.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <string>
#include <vector>

namespace hourloom::shell::platform {
namespace {

class BridgeMessageTest : public ::testing::Test {
 protected:
  BridgeMessageTest() {
    // Each entry gives a name, its arguments with their types, where the handler runs and a null
    // handler; these tests only parse and never call a handler.
    commands_.add({"open_url", {{"url", ArgType::kString}}, RunOn::kMainThread, nullptr});
    commands_.add({"start_oauth_server", {}, RunOn::kMainThread, nullptr});
    // The third field of the "size" argument marks it optional, so a call without it is accepted
    // while a wrong type is still refused.
    commands_.add({"open_window",
                   {{"url", ArgType::kString}, {"size", ArgType::kNumber, true}},
                   RunOn::kTaskPool,
                   nullptr});
    // The fourth field lets "running" be null, and the lambda is an extra check; the tests show it
    // runs only after the type checks pass, and an empty string from it means the call is
    // accepted.
    commands_.add({"set_state",
                   {{"running", ArgType::kObject, false, true}},
                   RunOn::kMainThread,
                   nullptr,
                   [](const boost::json::object& args) -> std::string {
                     const auto& running = args.at("running");
                     // Null passes because only an object lacking "id" is refused; a missing
                     // "running" never gets here, since the cases expect the type checks to refuse
                     // it first.
                     return running.is_object() && !running.get_object().contains("id")
                                ? "Command set_state: the argument \"running.id\" is missing"
                                : "";
                   }});
  }

  ParsedMessage parse(const std::string& text) {
    // Only these two credential names are known; any other name in a credentials operation is
    // refused as unknown.
    return parse_bridge_message(text, commands_, {"access_token", "refresh_token"});
  }

  CommandTable commands_;
};

TEST_F(BridgeMessageTest, RefusesMalformedAndUnknownMessagesWithAText) {
  // Pairs of input text and the exact error expected. Texts that are not JSON objects share one
  // error, a missing or non-string op gets its own, and argument errors name the command and
  // argument. A null "url" counts as missing, and "__proto__" is refused like any other unknown
  // command.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Malformed bridge message"},
      {"{not json", "Malformed bridge message"},
      {"[1,2]", "Malformed bridge message"},
      {"\"invoke\"", "Malformed bridge message"},
      {R"({})", "Malformed bridge message: no operation"},
      {R"({"op":7})", "Malformed bridge message: no operation"},
      {R"({"op":"eval","code":"1"})", "Unknown bridge operation: eval"},
      {R"({"op":"invoke"})", "The command name must be a string"},
      {R"({"op":"invoke","cmd":"rm_rf"})", "Unknown command: rm_rf"},
      {R"({"op":"invoke","cmd":"__proto__"})", "Unknown command: __proto__"},
      {R"({"op":"invoke","cmd":"open_url"})", "Command open_url is missing the argument \"url\""},
      {R"({"op":"invoke","cmd":"open_url","args":{"url":null}})",
       "Command open_url is missing the argument \"url\""},
      {R"({"op":"invoke","cmd":"open_url","args":{"url":3}})",
       "Command open_url: the argument \"url\" must be a string"},
      {R"({"op":"invoke","cmd":"open_url","args":"https://x"})",
       "Command open_url: the arguments must be an object"},
      {R"({"op":"invoke","cmd":"open_window","args":{"url":"u","size":"big"}})",
       "Command open_window: the argument \"size\" must be a number"},
      {R"({"op":"invoke","cmd":"set_state","args":{}})",
       "Command set_state is missing the argument \"running\""},
      {R"({"op":"invoke","cmd":"set_state","args":{"running":{}}})",
       "Command set_state: the argument \"running.id\" is missing"},
      {R"({"op":"listen"})", "listen expects an event name"},
      {R"({"op":"listen","event":1})", "listen expects an event name"},
      {R"({"op":"setFullscreen","on":"yes"})", "setFullscreen expects a boolean"},
      {R"({"op":"setFullscreen"})", "setFullscreen expects a boolean"},
      {R"({"op":"setTheme","theme":"blue"})", "setTheme expects \"light\", \"dark\" or null"},
      {R"({"op":"credentials.get","name":"user_data"})", "Unknown credential: user_data"},
      {R"({"op":"credentials.get","name":["access_token"]})",
       "The credential name must be a string"},
      {R"({"op":"credentials.set","name":"access_token"})",
       "The credential value must be a string"},
      {R"({"op":"credentials.set","name":"access_token","value":null})",
       "The credential value must be a string"},
      {R"({"op":"credentials.delete","name":"password"})", "Unknown credential: password"},
  };
  for (const auto& [text, error] : cases) {
    ParsedMessage parsed = parse(text);
    // Every case must give both no request and the exact text; streaming the input names the case
    // that failed.
    EXPECT_FALSE(parsed.request) << text;
    EXPECT_EQ(parsed.error, error) << text;
  }
}

TEST_F(BridgeMessageTest, AcceptsWellFormedRequests) {
  // An argument the command does not declare ("extra") is accepted, not refused.
  ParsedMessage invoke =
      parse(R"({"op":"invoke","cmd":"open_url","args":{"url":"https://a","extra":1}})");
  ASSERT_TRUE(invoke.request) << invoke.error;
  const auto& call = std::get<InvokeRequest>(*invoke.request);
  EXPECT_EQ(call.command->name, "open_url");
  EXPECT_EQ(call.args.at("url").as_string(), "https://a");

  // Null arguments for a command that takes none give an empty object.
  ParsedMessage no_args = parse(R"({"op":"invoke","cmd":"start_oauth_server","args":null})");
  ASSERT_TRUE(no_args.request) << no_args.error;
  EXPECT_TRUE(std::get<InvokeRequest>(*no_args.request).args.empty());

  ParsedMessage optional = parse(R"({"op":"invoke","cmd":"open_window","args":{"url":"u"}})");
  EXPECT_TRUE(optional.request) << optional.error;

  // Null where the command takes it; its own check after the types.
  for (const char* text : {R"({"op":"invoke","cmd":"set_state","args":{"running":null}})",
                           R"({"op":"invoke","cmd":"set_state","args":{"running":{"id":1}}})"}) {
    ParsedMessage parsed = parse(text);
    EXPECT_TRUE(parsed.request) << text << ": " << parsed.error;
  }

  ParsedMessage listen = parse(R"({"op":"listen","event":"away"})");
  ASSERT_TRUE(listen.request);
  EXPECT_EQ(std::get<ListenRequest>(*listen.request).event, "away");

  ParsedMessage full = parse(R"({"op":"setFullscreen","on":true})");
  ASSERT_TRUE(full.request);
  EXPECT_TRUE(std::get<FullscreenRequest>(*full.request).on);

  // A missing theme is treated like null: both give no theme.
  for (auto [text, theme] : std::vector<std::pair<std::string, std::optional<Theme>>>{
           {R"({"op":"setTheme","theme":"dark"})", Theme::kDark},
           {R"({"op":"setTheme","theme":"light"})", Theme::kLight},
           {R"({"op":"setTheme","theme":null})", std::nullopt},
           {R"({"op":"setTheme"})", std::nullopt}}) {
    ParsedMessage parsed = parse(text);
    ASSERT_TRUE(parsed.request) << text;
    EXPECT_EQ(std::get<ThemeRequest>(*parsed.request).theme, theme) << text;
  }

  // credentials.set with a known name and a string value gives a kSet request carrying both.
  ParsedMessage set = parse(R"({"op":"credentials.set","name":"refresh_token","value":"r.t"})");
  ASSERT_TRUE(set.request);
  const auto& credential = std::get<CredentialRequest>(*set.request);
  EXPECT_EQ(credential.op, CredentialRequest::Op::kSet);
  EXPECT_EQ(credential.name, "refresh_token");
  EXPECT_EQ(credential.value, "r.t");
}

TEST(BridgeOriginTest, OriginsAreComparedWhole) {
  // Each URI and the origin expected: scheme and host are lowercased, and path, query, fragment
  // and user info are dropped. The default port (80 for http, 443 for https) is left out and
  // another port kept, while URIs without an authority give an empty string.
  const std::vector<std::pair<std::string, std::string>> origins = {
      {"hourloom://app/index.html", "hourloom://app"},
      {"HOURLOOM://APP/x?y#z", "hourloom://app"},
      {"hourloom://app", "hourloom://app"},
      {"hourloom://app.evil/", "hourloom://app.evil"},
      {"http://localhost:3002/signin", "http://localhost:3002"},
      {"http://127.0.0.1:80/", "http://127.0.0.1"},
      {"https://example.com:443/a", "https://example.com"},
      {"https://user@example.com/a", "https://example.com"},
      {"about:blank", ""},
      {"data:text/html,hi", ""},
      {"/relative/path", ""},
      {"", ""},
  };
  for (const auto& [uri, origin] : origins) EXPECT_EQ(uri_origin(uri), origin) << uri;

  const std::vector<std::string> allowed = {"hourloom://app"};
  EXPECT_TRUE(origin_allowed("hourloom://app/track", allowed));
  EXPECT_FALSE(origin_allowed("hourloom://app.evil/track", allowed));
  EXPECT_FALSE(origin_allowed("https://app/track", allowed));
  EXPECT_FALSE(origin_allowed("about:blank", allowed));
}

TEST(BridgeScriptTest, MatchPatternsNameTheHostWithoutPort) {
  EXPECT_EQ(script_pattern("hourloom://app"), "hourloom://app/*");
  EXPECT_EQ(script_pattern("http://localhost:3002"), "http://localhost/*");
  EXPECT_EQ(script_pattern("http://127.0.0.1:3002"), "http://127.0.0.1/*");
  EXPECT_EQ(script_pattern("http://[::1]:3002"), "http://[::1]/*");
  EXPECT_EQ(script_pattern("http://[::1]"), "http://[::1]/*");
}

TEST(BridgeScriptTest, ConfigAndNamesAreEmbeddedAsLiterals) {
  // The token holds a quote, a closing script tag and U+2028, to check that each survives
  // embedding as an escaped literal.
  boost::json::object config{{"backendOrigin", "http://127.0.0.1:1"},
                             {"tokens", {{"access_token", "a\"b</script>\u2028"}}}};
  std::string script = page_world_script("__X__", "chan", config);
  EXPECT_NE(script.find(R"("__X__")"), std::string::npos);
  EXPECT_NE(script.find(R"(a\"b</script>)"), std::string::npos);
  // Neither the name nor the config contains '@', so any '@' in the script comes from the template
  // itself.
  EXPECT_EQ(script.find('@'), std::string::npos) << "a placeholder was left in";

  std::string emitted =
      emit_script("oauth-webview-callback", boost::json::object{{"url", "x'\")"}});
  // Cuts out the argument of the __hourloomEmit( call, from just after its parenthesis to the last
  // ')'. That argument is a JSON string whose content is itself JSON holding event and payload,
  // hence the double parse.
  std::string literal = emitted.substr(emitted.find('(', emitted.find("__hourloomEmit(")) + 1);
  literal.erase(literal.rfind(')'));
  boost::json::value detail = boost::json::parse(boost::json::parse(literal).as_string());
  EXPECT_EQ(detail.at("event").as_string(), "oauth-webview-callback");
  EXPECT_EQ(detail.at("payload").at("url").as_string(), "x'\")");
}

TEST(CommandReplyTest, AnswersOnceAndRejectsWhenDropped) {
  std::vector<std::pair<bool, std::string>> answers;
  auto sink = [&answers](bool ok, std::string text) { answers.emplace_back(ok, std::move(text)); };
  {
    // The copy shares the answered state: it resolves with 42, serialized as "42", so the later
    // reject on the original is dropped.
    CommandReply reply(sink);
    CommandReply copy = reply;
    copy.resolve(boost::json::value(42));
    reply.reject("late");
  }
  { CommandReply dropped(sink); }
  // Exactly two answers: one from the copied pair and one from the dropped reply.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], std::make_pair(true, std::string("42")));
  EXPECT_FALSE(answers[1].first);
  EXPECT_EQ(answers[1].second, "The command ended without an answer");
}

}  // namespace
}  // namespace hourloom::shell::platform
