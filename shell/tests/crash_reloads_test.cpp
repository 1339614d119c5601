/*
 * Checks that CrashReloads, built with a one-minute window and three reloads, lets a crash reload
 * only while fewer than three earlier allowed reloads fall within the minute ending at it. Refused
 * crashes are not counted.
 */
#include "platform/crash_reloads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hourloom::shell::platform {
namespace {

using namespace std::chrono_literals;

TEST(CrashReloads, ReloadsUntilThreeReloadsFallWithinAMinute) {
  struct Case {
    std::string name;
    std::vector<std::chrono::seconds> crashes;  // since the start
    std::vector<bool> reloaded;
  };
  // In the last case, the crashes at 3s and 59s are refused with reloads at 0s, 1s and 2s in the
  // window. At 61s only 1s and 2s remain (61 - 1 = 60 still counts), so that crash is allowed.
  const std::vector<Case> cases{
      {"a single crash", {0s}, {true}},
      {"a storm: the fourth is left alone, and so is any later one within the minute",
       {0s, 1s, 2s, 3s, 30s, 60s},
       {true, true, true, false, false, false}},
      {"the oldest reload leaves the minute: one more",
       {0s, 20s, 40s, 61s, 62s},
       {true, true, true, true, false}},
      {"exactly a minute still counts", {0s, 1s, 2s, 60s}, {true, true, true, false}},
      {"crashes a minute apart never stop",
       {0s, 61s, 122s, 183s, 244s},
       {true, true, true, true, true}},
      {"a refused crash does not count",
       {0s, 1s, 2s, 3s, 59s, 61s},
       {true, true, true, false, false, true}},
  };
  for (const Case& c : cases) {
    // A fresh instance per case, so no counts carry over.
    CrashReloads reloads(1min, 3);
    // Times start an hour after the clock's zero point, so a minute before any crash is still a
    // valid time point.
    const auto start = CrashReloads::Clock::time_point{} + 1h;
    std::vector<bool> got;
    for (auto at : c.crashes) got.push_back(reloads.allow(start + at));
    EXPECT_EQ(got, c.reloaded) << c.name;
  }
}

}  // namespace
}  // namespace hourloom::shell::platform
