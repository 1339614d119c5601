#include "companion_commands.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <cmath>
#include <memory>

namespace hourloom::shell {
namespace {

namespace json = boost::json;
using platform::ArgType;
using platform::Command;
using platform::CommandReply;
using platform::RunOn;

std::string threshold_problem(const json::object& args) {
  double seconds = args.at("thresholdSeconds").to_number<double>();
  if (std::floor(seconds) != seconds || seconds < 1 ||
      seconds > static_cast<double>(kMaxAwayThreshold.count())) {
    return "Command set_away_settings: the argument \"thresholdSeconds\" must be a whole number "
           "of seconds from 1 to 86400";
  }
  return {};
}

}  // namespace

// The page's side of the desktop companion. Arguments are checked in full before a handler
// runs; a call that does not fit is refused with a text.
//
//   tracking_changed({ running: { activityId: number, name: string, color: "#rrggbb",
//                                 startedAt: ISO 8601 instant } | null,
//                      todaySeconds: number, recent: [{ activityId, name, color }] })
//     → null. What runs now (running is required, null when nothing runs); recent is most
//     recent first, at most 5. Sent whenever it changes, once the page knows it.
//   set_away_settings({ enabled: boolean, thresholdSeconds: 1..86400 (whole) }) → null.
//   away_status() → { available: boolean, sources: string[] }: the away sources that work on
//     this desktop ("mutter", "ext-idle-notify", "x11-screensaver", "logind",
//     "freedesktop-screensaver"); available is false when there are none.
//
// And the event "away" { start, end } (ISO 8601 instants) once per absence, after the window
// came forward; one that no listener took waits until the page listens for "away".
void register_companion_commands(platform::CommandTable& table, CompanionCommandServices services) {
  auto shared = std::make_shared<CompanionCommandServices>(std::move(services));

  table.add(Command{"tracking_changed",
                    {{"running", ArgType::kObject, false, true},
                     {"todaySeconds", ArgType::kNumber},
                     {"recent", ArgType::kArray}},
                    RunOn::kMainThread,
                    [shared](const json::object& args, const CommandReply& reply) {
                      shared->tracking.set(tracking_from_json(args));
                      reply.resolve(nullptr);
                    },
                    tracking_problem});

  table.add(Command{"set_away_settings",
                    {{"enabled", ArgType::kBoolean}, {"thresholdSeconds", ArgType::kNumber}},
                    RunOn::kMainThread,
                    [shared](const json::object& args, const CommandReply& reply) {
                      AwaySettings settings;
                      settings.enabled = args.at("enabled").get_bool();
                      settings.threshold = std::chrono::seconds(static_cast<std::int64_t>(
                          args.at("thresholdSeconds").to_number<double>()));
                      shared->set_away_settings(settings);
                      reply.resolve(nullptr);
                    },
                    threshold_problem});

  table.add(Command{"away_status",
                    {},
                    RunOn::kMainThread,
                    [shared](const json::object&, const CommandReply& reply) {
                      shared->away_sources([reply](const std::vector<std::string>& live) {
                        json::array sources;
                        for (const std::string& name : live) sources.emplace_back(name);
                        reply.resolve(json::object{{"available", !live.empty()},
                                                   {"sources", std::move(sources)}});
                      });
                    }});
}

}  // namespace hourloom::shell
