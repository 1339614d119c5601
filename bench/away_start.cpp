// How long the away monitor takes to start: making every source (bus name watches, the X
// server's extension, the Wayland registry) and the monitor, on the main thread, as the program
// does at start; then, apart, how long until every source knows whether it works here (the
// buses' answers, off the main thread's budget) and what arming costs. The first round also
// pays the bus connections and GLib's type set-up. Run it in a desktop session, e.g.
//   shell/tests/e2e/desktop-session.sh build/bench/hourloom_away_bench [rounds]
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/away/away_monitor.hpp"
#include "platform/away/away_sources.hpp"

namespace platform = hourloom::shell::platform;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void print(const char* what, std::vector<double> values) {
  double first = values.front();
  std::vector<double> rest(values.begin() + 1, values.end());
  std::sort(rest.begin(), rest.end());
  auto at = [&rest](double q) {
    return rest.empty() ? 0.0 : rest[static_cast<std::size_t>(q * double(rest.size() - 1))];
  };
  std::printf("%-28s first %8.3f ms   median %8.3f ms   p95 %8.3f ms   max %8.3f ms\n", what, first,
              at(0.5), at(0.95), rest.empty() ? 0.0 : rest.back());
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
  gtk_init(&argc, &argv);
  std::vector<double> start, settle, arm;
  std::string live;
  for (int i = 0; i < rounds; ++i) {
    Clock::time_point begun = Clock::now();
    auto monitor = std::make_unique<platform::AwayMonitor>(platform::make_away_sources({}),
                                                           [](const platform::Absence&) {});
    start.push_back(ms_since(begun));
    while (!monitor->settled()) g_main_context_iteration(nullptr, TRUE);
    settle.push_back(ms_since(begun));
    Clock::time_point arming = Clock::now();
    monitor->arm(std::chrono::minutes(10), std::chrono::system_clock::now());
    arm.push_back(ms_since(arming));
    if (i == 0) {
      for (const std::string& name : monitor->live_sources()) live += " " + name;
    }
    monitor.reset();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  std::printf("away monitor, %d rounds; live sources:%s\n", rounds,
              live.empty() ? " none" : live.c_str());
  print("start (main thread)", start);
  print("until every source knows", settle);
  print("arm (main thread)", arm);
  return 0;
}
