/*
 * Checks the JSON arguments of the tracking_changed command, turns them into a TrackingState, and
 * holds the current state for its watchers. tracking_problem returns an empty string when every
 * field passes, or else the first problem as a message. tracking_from_json dereferences optionals
 * and calls at() without checks, so it depends on tracking_problem having passed the same object.
 * Instants are ISO 8601 text, read and written in UTC to the millisecond.
 */
#include "tracking_state.hpp"

// date::parse leaves a seconds field unset until it reads it, which GCC's inliner cannot follow.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <date/date.h>
#pragma GCC diagnostic pop

#include <cctype>
#include <cmath>
#include <sstream>

namespace hourloom::shell {
namespace {

namespace json = boost::json;
using std::chrono::milliseconds;

constexpr const char* kCommand = "tracking_changed";
constexpr std::size_t kMaxName = 1000;                  // bytes; names are far shorter
constexpr double kMaxSafeInteger = 9007199254740991.0;  // JavaScript's integers end there

// Example: must("todaySeconds", "a number") gives: Command tracking_changed: the argument
// "todaySeconds" must be a number.
std::string must(std::string_view where, std::string_view what) {
  return "Command " + std::string(kCommand) + ": the argument \"" + std::string(where) +
         "\" must be " + std::string(what);
}

// Exactly '#' followed by six hex digits of either case; "#abc" and "abcdef0" both fail.
bool is_hex_color(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (char c : text.substr(1)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Takes any JSON number form that holds a whole value from 1 up to the limit. int64 and uint64 are
// checked by range, and a double only when it has no fraction. So 3.0 gives 3, while 3.5, 0 and -1
// give nothing.
std::optional<std::int64_t> positive_integer(const json::value& value) {
  if (value.is_int64()) {
    std::int64_t number = value.get_int64();
    if (number > 0 && number <= static_cast<std::int64_t>(kMaxSafeInteger)) return number;
  } else if (value.is_uint64()) {
    if (value.get_uint64() <= static_cast<std::uint64_t>(kMaxSafeInteger))
      return static_cast<std::int64_t>(value.get_uint64());
  } else if (value.is_double()) {
    double number = value.get_double();
    if (number >= 1 && number <= kMaxSafeInteger && std::floor(number) == number)
      return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

// Checks activityId, name and color in that order and reports only the first failure, with the
// field path such as "recent[2].name". Name length counts bytes, and extra keys are ignored.
std::string activity_problem(const json::value& value, const std::string& where) {
  if (!value.is_object()) return must(where, "an object");
  const json::object& activity = value.get_object();
  const json::value* id = activity.if_contains("activityId");
  if (!id || !positive_integer(*id)) return must(where + ".activityId", "a positive integer");
  const json::value* name = activity.if_contains("name");
  if (!name || !name->is_string() || name->get_string().empty() ||
      name->get_string().size() > kMaxName)
    return must(where + ".name", "a text of 1 to 1000 bytes");
  const json::value* color = activity.if_contains("color");
  if (!color || !color->is_string() || !is_hex_color(color->get_string()))
    return must(where + ".color", "a colour \"#rrggbb\"");
  return {};
}

// Safe only after activity_problem passed: the optional is dereferenced and at() throws on a
// missing key.
TrackedActivity activity_from(const json::object& activity) {
  return {*positive_integer(activity.at("activityId")),
          std::string(activity.at("name").get_string()),
          std::string(activity.at("color").get_string())};
}

}  // namespace

// Tries the "Z" form first, then a numeric offset, which date::parse turns into UTC. Each try gets
// a fresh stream, and the whole text must be consumed, so any trailing character fails both.
std::optional<Instant> parse_instant(std::string_view text) {
  for (const char* format : {"%FT%TZ", "%FT%T%Ez"}) {
    std::istringstream in{std::string(text)};
    date::sys_time<milliseconds> instant;
    in >> date::parse(format, instant);
    if (!in.fail() && in.peek() == std::char_traits<char>::eof()) return Instant(instant);
  }
  return std::nullopt;
}

// Always UTC with a "Z", cut to whole milliseconds, so a milliseconds field is always printed.
std::string format_instant(Instant instant) {
  return date::format("%FT%TZ", date::floor<milliseconds>(instant));
}

// A null `running` means no running entry. Otherwise it needs a valid activity and a startedAt
// that parse_instant accepts. at() throws for a missing key, and to_number throws for a value that
// is not a number.
std::string tracking_problem(const json::object& args) {
  if (const json::value& running = args.at("running"); !running.is_null()) {
    if (std::string problem = activity_problem(running, "running"); !problem.empty())
      return problem;
    const json::value* started = running.get_object().if_contains("startedAt");
    if (!started || !started->is_string() || !parse_instant(started->get_string()))
      return must("running.startedAt", "an ISO 8601 instant");
  }
  double today = args.at("todaySeconds").to_number<double>();
  // The negated comparison rejects NaN as well as negative values.
  if (!(today >= 0)) return must("todaySeconds", "a number of seconds, 0 or more");
  const json::array& recent = args.at("recent").get_array();
  // The list length is checked before any entry, and each entry is reported with its index.
  if (recent.size() > kMaxRecent) return must("recent", "a list of at most 5 activities");
  for (std::size_t i = 0; i < recent.size(); ++i) {
    if (std::string problem = activity_problem(recent[i], "recent[" + std::to_string(i) + "]");
        !problem.empty())
      return problem;
  }
  return {};
}

// Keeps the order of `recent`, and leaves `running` empty when the argument is null.
TrackingState tracking_from_json(const json::object& args) {
  TrackingState state;
  if (const json::value& running = args.at("running"); !running.is_null()) {
    const json::object& entry = running.get_object();
    state.running =
        RunningEntry{activity_from(entry), *parse_instant(entry.at("startedAt").get_string())};
  }
  state.today_seconds = args.at("todaySeconds").to_number<double>();
  for (const json::value& activity : args.at("recent").get_array())
    state.recent.push_back(activity_from(activity.get_object()));
  return state;
}

// Stores the state first, then calls each watcher in turn with a reference to the stored copy.
void TrackingStore::set(TrackingState state) {
  state_ = std::move(state);
  for (const Watcher& watcher : watchers_) watcher(state_);
}

}  // namespace hourloom::shell
