/*
 * Tests the companion commands by passing each call through the bridge parser into the registered
 * handler, so a refused call must stop before any handler runs. The fixture registers the commands
 * with a TrackingStore, a callback that keeps the last away settings and a callback that answers
 * with a list of live sources. call() builds an invoke message, runs the parsed handler with a
 * CommandReply that records ok and body, and returns that record. Tests cover how tracking_changed
 * stores and refuses state, the accepted range of away thresholds, and the shape of the
 * away_status answer.
 */
#include "companion_commands.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge_protocol.hpp"

namespace hourloom::shell {
namespace {

namespace json = boost::json;

// One recorded reply: whether it succeeded, and its body.
struct Answer {
  bool ok = false;
  std::string body;  // JSON on success, the text on failure
};

class CompanionCommands : public ::testing::Test {
 protected:
  CompanionCommands() {
    // The third service answers synchronously with live_, so away_status sees whatever the test
    // stored there beforehand.
    register_companion_commands(
        table_, CompanionCommandServices{
                    tracking_, [this](const AwaySettings& settings) { settings_ = settings; },
                    [this](const std::function<void(const std::vector<std::string>&)>& answer) {
                      answer(live_);
                    }});
  }

  // Through the bridge's own parsing: refused calls never reach a handler.
  Answer call(const std::string& name, const std::string& args) {
    // Name and args are pasted raw into the JSON text, so args must itself be valid JSON; no
    // credential names are needed since only invoke is sent.
    platform::ParsedMessage parsed = platform::parse_bridge_message(
        R"({"op":"invoke","cmd":")" + name + R"(","args":)" + args + "}", table_, {});
    if (!parsed.request) return {false, parsed.error};
    const auto& invoke = std::get<platform::InvokeRequest>(*parsed.request);
    Answer answer;
    // The reply is a temporary, so if a handler has not answered by the end of this statement, the
    // rejection on drop is recorded in answer before it is returned.
    invoke.command->handler(invoke.args,
                            platform::CommandReply([&answer](bool ok, std::string body) {
                              answer = {ok, std::move(body)};
                            }));
    return answer;
  }

  platform::CommandTable table_;
  TrackingStore tracking_;
  std::optional<AwaySettings> settings_;
  std::vector<std::string> live_;
};

// A running activity whose colour mixes letter cases and whose start has milliseconds; the test
// expects both kept exactly as given.
constexpr const char* kWork =
    R"({"activityId":7,"name":"Work","color":"#1a2B3c","startedAt":"2024-03-04T10:00:00.250Z"})";

// Builds tracking_changed arguments from raw JSON fragments; the defaults give 5400 seconds today
// and no recent activities.
std::string state(const std::string& running, const std::string& today = "5400",
                  const std::string& recent = "[]") {
  return R"({"running":)" + running + R"(,"todaySeconds":)" + today + R"(,"recent":)" + recent +
         "}";
}

TEST_F(CompanionCommands, TrackingChangedKeepsWhatRunsForTheRestOfTheProgram) {
  // Counts watcher calls, one per accepted tracking_changed.
  int told = 0;
  tracking_.watch([&told](const TrackingState&) { ++told; });
  const std::string recent =
      R"([{"activityId":7,"name":"Work","color":"#1a2b3c"},{"activityId":9,"name":"Read","color":"#000000"}])";
  Answer answer = call("tracking_changed", state(kWork, "5400.5", recent));
  ASSERT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(told, 1);
  const TrackingState& now = tracking_.current();
  ASSERT_TRUE(now.running);
  EXPECT_EQ(now.running->activity.activity_id, 7);
  EXPECT_EQ(now.running->activity.name, "Work");
  EXPECT_EQ(now.running->activity.color, "#1a2B3c");
  EXPECT_EQ(format_instant(now.running->started_at), "2024-03-04T10:00:00.250Z");
  // todaySeconds may be fractional and is kept as given.
  EXPECT_EQ(now.today_seconds, 5400.5);
  ASSERT_EQ(now.recent.size(), 2U);
  EXPECT_EQ(now.recent[1].activity_id, 9);

  // An offset is the same instant.
  ASSERT_TRUE(call("tracking_changed", state(R"({"activityId":7,"name":"Work","color":"#1a2b3c",)"
                                             R"("startedAt":"2024-03-04T11:00:00+01:00"})"))
                  .ok);
  // 11:00 at +01:00 is 10:00 UTC, and the missing fraction is written as .000.
  EXPECT_EQ(format_instant(tracking_.current().running->started_at), "2024-03-04T10:00:00.000Z");

  // A null running clears it, and the [] given for recent replaces the previous two entries.
  ASSERT_TRUE(call("tracking_changed", state("null", "0")).ok);
  EXPECT_FALSE(tracking_.current().running);
  EXPECT_TRUE(tracking_.current().recent.empty());
  EXPECT_EQ(told, 3);
}

TEST_F(CompanionCommands, TrackingChangedRefusesWhatDoesNotFitBeforeAnythingChanges) {
  // Six well-formed recent entries, one more than the limit of five.
  std::string six = "[";
  for (int i = 1; i <= 6; ++i) {
    six += (i > 1 ? "," : "") + std::string(R"({"activityId":)") + std::to_string(i) +
           R"(,"name":"a","color":"#000000"})";
  }
  six += "]";
  // Copies kWork with one field set to the given JSON, or removed when the value is empty.
  auto running = [](const std::string& field, const std::string& value) {
    json::object entry = json::parse(kWork).as_object();
    if (value.empty()) {
      entry.erase(field);
    } else {
      entry[field] = json::parse(value);
    }
    return json::serialize(entry);
  };
  const std::string prefix = "Command tracking_changed";
  // Each argument text and the exact refusal expected. Nested fields are named with dots and list
  // items with indices. A missing or null required field reads as missing, and a wrong type or
  // out-of-range value gets its own text; an impossible date and a numeric timestamp are both
  // refused as instants.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"todaySeconds":0,"recent":[]})", prefix + " is missing the argument \"running\""},
      {R"({"running":null,"recent":[]})", prefix + " is missing the argument \"todaySeconds\""},
      {state("null", "0", "null"), prefix + " is missing the argument \"recent\""},
      {state("7"), prefix + ": the argument \"running\" must be an object"},
      {state("null", "\"1\""), prefix + ": the argument \"todaySeconds\" must be a number"},
      {state("null", "-1"),
       prefix + ": the argument \"todaySeconds\" must be a number of seconds, 0 or more"},
      {state("null", "0", "{}"), prefix + ": the argument \"recent\" must be an array"},
      {state(running("activityId", "0")),
       prefix + ": the argument \"running.activityId\" must be a positive integer"},
      {state(running("activityId", "1.5")),
       prefix + ": the argument \"running.activityId\" must be a positive integer"},
      {state(running("activityId", "\"7\"")),
       prefix + ": the argument \"running.activityId\" must be a positive integer"},
      {state(running("name", "")),
       prefix + ": the argument \"running.name\" must be a text of 1 to 1000 bytes"},
      {state(running("name", "\"\"")),
       prefix + ": the argument \"running.name\" must be a text of 1 to 1000 bytes"},
      {state(running("color", "\"red\"")),
       prefix + ": the argument \"running.color\" must be a colour \"#rrggbb\""},
      {state(running("color", "\"#12345g\"")),
       prefix + ": the argument \"running.color\" must be a colour \"#rrggbb\""},
      {state(running("startedAt", "")),
       prefix + ": the argument \"running.startedAt\" must be an ISO 8601 instant"},
      {state(running("startedAt", "\"2024-03-04 10:00:00\"")),
       prefix + ": the argument \"running.startedAt\" must be an ISO 8601 instant"},
      {state(running("startedAt", "\"2024-02-30T10:00:00Z\"")),
       prefix + ": the argument \"running.startedAt\" must be an ISO 8601 instant"},
      {state(running("startedAt", "1709546400000")),
       prefix + ": the argument \"running.startedAt\" must be an ISO 8601 instant"},
      {state("null", "0", six),
       prefix + ": the argument \"recent\" must be a list of at most 5 activities"},
      {state("null", "0",
             R"([{"activityId":1,"name":"a","color":"#000000"},{"activityId":2,"name":"b"}])"),
       prefix + ": the argument \"recent[1].color\" must be a colour \"#rrggbb\""},
      {state("null", "0", "[null]"), prefix + ": the argument \"recent[0]\" must be an object"},
  };
  // A running state is stored first, so the final check can show that no refused call cleared it.
  ASSERT_TRUE(call("tracking_changed", state(kWork)).ok);
  for (const auto& [args, text] : cases) {
    Answer answer = call("tracking_changed", args);
    EXPECT_FALSE(answer.ok) << args;
    EXPECT_EQ(answer.body, text) << args;
  }
  EXPECT_TRUE(tracking_.current().running) << "a refused call changed the state";
}

TEST_F(CompanionCommands, AwaySettingsTakeWholeSecondsFromOneToADay) {
  // 600 seconds with away detection switched off.
  Answer set = call("set_away_settings", R"({"enabled":false,"thresholdSeconds":600})");
  ASSERT_TRUE(set.ok) << set.body;
  ASSERT_TRUE(settings_);
  EXPECT_FALSE(settings_->enabled);
  EXPECT_EQ(settings_->threshold, std::chrono::seconds(600));
  ASSERT_TRUE(call("set_away_settings", R"({"enabled":true,"thresholdSeconds":86400})").ok);
  EXPECT_EQ(settings_->threshold, std::chrono::seconds(86400));
  ASSERT_TRUE(call("set_away_settings", R"({"enabled":true,"thresholdSeconds":1})").ok);

  // Cleared so that a refused call reaching the handler would show up as a set value.
  settings_.reset();
  const std::string range =
      "Command set_away_settings: the argument \"thresholdSeconds\" must be a whole number of "
      "seconds from 1 to 86400";
  // Zero, one second over a day and a fraction share one text; none of these cases may reach the
  // handler.
  for (const auto& [args, text] : std::vector<std::pair<std::string, std::string>>{
           {R"({"enabled":true,"thresholdSeconds":0})", range},
           {R"({"enabled":true,"thresholdSeconds":86401})", range},
           {R"({"enabled":true,"thresholdSeconds":90.5})", range},
           {R"({"enabled":"yes","thresholdSeconds":60})",
            "Command set_away_settings: the argument \"enabled\" must be a boolean"},
           {R"({"enabled":true})",
            "Command set_away_settings is missing the argument \"thresholdSeconds\""}}) {
    Answer answer = call("set_away_settings", args);
    EXPECT_FALSE(answer.ok) << args;
    EXPECT_EQ(answer.body, text) << args;
  }
  EXPECT_FALSE(settings_) << "a refused call reached the handler";
}

TEST_F(CompanionCommands, AwayStatusListsTheSourcesThatWorkHere) {
  // Null arguments are accepted, and with no live sources available is false.
  EXPECT_EQ(call("away_status", "null").body, R"({"available":false,"sources":[]})");
  // Sources come back in the order given, and available turns true.
  live_ = {"mutter", "logind"};
  EXPECT_EQ(call("away_status", "{}").body, R"({"available":true,"sources":["mutter","logind"]})");
}

}  // namespace
}  // namespace hourloom::shell
