/*
 * Tests the away sources and `AwayMonitor` against mock desktop services on private buses and an
 * Xvfb server. Each test starts the fakes it needs and builds a monitor through the fixture, which
 * records every reported `Absence`. It then calls `arm` with a threshold and the running entry's
 * start. It drives the fakes by emitting signals or changing properties, and waits on the main
 * loop with `run_until`. Claimed start and end instants are checked against spans taken around the
 * triggering actions. Other tests cover several sources sharing one absence, services leaving and
 * returning, staying fully quiet while disarmed, and `AwayTime`. `AwayTime` arms the monitor from
 * tracking state and settings and hands each absence to the page until one delivery is taken.
 */
#include "platform/away/away_monitor.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "away_time.hpp"
#include "desktop_fakes.hpp"
#include "platform/away/logind_source.hpp"
#include "platform/away/mutter_source.hpp"
#include "platform/away/screensaver_source.hpp"
#include "platform/away/x11_source.hpp"
#include "platform/main_thread.hpp"
#include "tracking_state.hpp"

// The away sources against stand-ins of the desktop's services: python3-dbusmock serving
// Mutter's idle monitor, logind and the freedesktop screen saver on private buses, and Xvfb.
namespace hourloom::shell::platform {
namespace {

using namespace std::chrono_literals;
using testing::DBusMock;
using testing::fake_template;
using testing::run_for;
using testing::run_until;

constexpr const char* kMutter = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kMutterPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";
constexpr const char* kSessionPath = "/org/freedesktop/login1/session/c1";
constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";

Instant now() {
  return std::chrono::system_clock::now();
}

// The instants just before and just after something was done.
struct Span {
  Instant from;
  Instant to;
};

// Records the instant just before and just after the action, so a time the code under test takes
// during it can be bounded from both sides.
Span during(const std::function<void()>& action) {
  Instant from = now();
  action();
  return {from, now()};
}

// Both bounds are inclusive, and a failure prints all three instants.
void expect_within(Instant instant, Instant from, Instant to, const char* what) {
  EXPECT_TRUE(instant >= from && instant <= to)
      << what << " " << format_instant(instant) << " is not within " << format_instant(from)
      << " .. " << format_instant(to);
}

// Extra arguments go after the template, for example "-p" with JSON parameters that set the
// initial idle time.
std::unique_ptr<DBusMock> fake_mutter(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args{"-t", fake_template("mutter_idle_monitor.py")};
  args.insert(args.end(), extra.begin(), extra.end());
  return std::make_unique<DBusMock>(G_BUS_TYPE_SESSION, kMutter, args);
}

// logind's own template with one active session "c1".
std::unique_ptr<DBusMock> fake_logind() {
  auto logind = std::make_unique<DBusMock>(G_BUS_TYPE_SYSTEM, kLogin,
                                           std::vector<std::string>{"-t", "logind"});
  logind->mock(kLoginPath, "AddSession",
               g_variant_new("(ssusb)", "c1", "seat0", 1000U, "person", TRUE));
  return logind;
}

// The mocked GetActive answers False, so the first query finds the screen saver off.
std::unique_ptr<DBusMock> fake_screensaver() {
  auto saver = std::make_unique<DBusMock>(
      G_BUS_TYPE_SESSION, kScreenSaver,
      std::vector<std::string>{kScreenSaver, kScreenSaverPath, kScreenSaver});
  saver->add_method(kScreenSaverPath, kScreenSaver, "GetActive", "", "b", "ret = False");
  return saver;
}

// Tests pass 1 for the idle watch and 2 for the user-active watch. The RemoveWatch check of {1}
// after a disarm relies on the idle watch being 1.
void fire(DBusMock& mutter, guint32 watch) {
  mutter.emit(kMutterPath, kMutter, "WatchFired", "u", g_variant_new("(u)", watch));
}

std::size_t call_count(DBusMock& fake, const char* path, const char* method) {
  return fake.calls(path, method).size();
}

// The first argument of each call, as an unsigned number.
std::vector<guint64> number_args(DBusMock& fake, const char* path, const char* method) {
  std::vector<guint64> out;
  for (const testing::Variant& args : fake.calls(path, method)) {
    testing::Variant boxed(g_variant_get_child_value(args.get(), 0));
    testing::Variant value(g_variant_get_variant(boxed.get()));
    out.push_back(g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)
                      ? g_variant_get_uint32(value.get())
                      : g_variant_get_uint64(value.get()));
  }
  return out;
}

class AwaySources : public ::testing::Test {
 protected:
  // Runs once for the suite, before any fake is started, so mocks and sources meet on the same
  // private buses.
  static void SetUpTestSuite() { testing::use_private_buses(); }

  template <typename... Sources>
  AwayMonitor& monitor(std::unique_ptr<Sources>... sources) {
    std::vector<std::unique_ptr<AwaySource>> all;
    (all.push_back(std::move(sources)), ...);
    monitor_ = std::make_unique<AwayMonitor>(
        std::move(all), [this](const Absence& absence) { absences_.push_back(absence); });
    EXPECT_TRUE(run_until([this] { return monitor_->settled(); }));
    return *monitor_;
  }

  // Waits out the threshold of the absence in progress.
  void last(std::chrono::milliseconds threshold) {
    // Waits until the absence in progress is over 50 ms past the threshold, so the return that
    // follows ends an absence long enough to be reported. The screen-saver test shows that a
    // shorter one is dropped.
    ASSERT_TRUE(monitor_->away_since());
    ASSERT_TRUE(run_until([&] { return now() - *monitor_->away_since() > threshold + 50ms; }));
  }

  std::unique_ptr<AwayMonitor> monitor_;
  // Filled by the monitor's callback, in the order the absences end.
  std::vector<Absence> absences_;
};

TEST_F(AwaySources, MutterIdleWatchesGiveTheAbsenceFromTheLastInputToTheReturn) {
  auto mutter = fake_mutter();
  AwayMonitor& away = monitor(std::make_unique<MutterIdleSource>());
  EXPECT_EQ(away.live_sources(), std::vector<std::string>{"mutter"});

  // Threshold of 3 s. The entry began an hour ago, far enough back that the start is not clamped
  // to it.
  away.arm(3s, now() - 1h);
  ASSERT_TRUE(run_until([&] { return call_count(*mutter, kMutterPath, "AddIdleWatch") == 1; }));
  // The threshold is handed to Mutter as an idle watch in milliseconds: 3 s gives 3000.
  EXPECT_EQ(number_args(*mutter, kMutterPath, "AddIdleWatch"), std::vector<guint64>{3000});

  // The idle watch fires when the idle time reaches it: the person left 3 s before.
  Span idle = during([&] { fire(*mutter, 1); });
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  const Instant noticed = now();
  // The start is the watch's firing minus the threshold: a fire at 12:00:10 puts the start near
  // 12:00:07. No absence exists until the return.
  expect_within(*away.away_since(), idle.from - 3s, noticed - 3s, "the start");
  EXPECT_TRUE(absences_.empty());

  ASSERT_TRUE(
      run_until([&] { return call_count(*mutter, kMutterPath, "AddUserActiveWatch") == 1; }));
  Span input = during([&] { fire(*mutter, 2); });
  ASSERT_TRUE(run_until([&] { return absences_.size() == 1; }));
  expect_within(absences_[0].start, idle.from - 3s, noticed - 3s, "the start");
  expect_within(absences_[0].end, input.from, now(), "the end");
  // Once the return is seen, the absence is reported and `away_since` is cleared.
  EXPECT_FALSE(away.away_since());

  // The idle watch stays: the next absence is noticed the same way.
  fire(*mutter, 1);
  ASSERT_TRUE(
      run_until([&] { return call_count(*mutter, kMutterPath, "AddUserActiveWatch") == 2; }));
  fire(*mutter, 2);
  ASSERT_TRUE(run_until([&] { return absences_.size() == 2; }));

  // Disarmed, the watch goes, and a late signal of it changes nothing.
  away.disarm();
  // Disarming removes only the idle watch, id 1.
  ASSERT_TRUE(run_until(
      [&] { return number_args(*mutter, kMutterPath, "RemoveWatch") == std::vector<guint64>{1}; }));
  fire(*mutter, 1);
  run_for(300ms);
  EXPECT_FALSE(away.away_since());
  EXPECT_EQ(absences_.size(), 2U);
}

TEST_F(AwaySources, AnAbsenceThatBeganBeforeTheEntryCountsFromTheEntrysStart) {
  // Idle for two hours when an entry starts (on another device, say).
  auto mutter = fake_mutter({"-p", R"({"idletime": 7200000})"});
  AwayMonitor& away = monitor(std::make_unique<MutterIdleSource>());
  const Instant entry_start = now() - 10min;
  away.arm(3s, entry_start);
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  // Idle since long before the entry began, the absence starts exactly at the entry's start, not
  // two hours back.
  EXPECT_EQ(*away.away_since(), entry_start);

  ASSERT_TRUE(
      run_until([&] { return call_count(*mutter, kMutterPath, "AddUserActiveWatch") == 1; }));
  Span input = during([&] { fire(*mutter, 2); });
  ASSERT_TRUE(run_until([&] { return absences_.size() == 1; }));
  EXPECT_EQ(absences_[0].start, entry_start);
  expect_within(absences_[0].end, input.from, now(), "the end");
}

// The ways logind says the person is away from this session, and back.
struct SessionCase {
  const char* name;
  bool by_process;  // the session found by the process id instead of XDG_SESSION_ID
  std::function<void(DBusMock&)> leave;
  std::function<void(DBusMock&)> come_back;
  // Left as `Instant{}`, the start is checked against the span around the leave action instead.
  Instant reported_start{};  // set: the start logind reports, not the signal's instant
};

// Builds an a{sv} dictionary of property changes for `update_properties`.
GVariant* properties(std::initializer_list<std::pair<const char*, GVariant*>> values) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  for (const auto& [name, value] : values) g_variant_builder_add(&builder, "{sv}", name, value);
  return g_variant_builder_end(&builder);
}

TEST_F(AwaySources, LogindLockIdleAndSessionSwitchGiveAbsences) {
  // Makes a case action that sets one boolean property of session c1.
  auto set = [](const char* property, bool on) {
    return [property, on](DBusMock& logind) {
      logind.update_properties(kSessionPath, kSession,
                               properties({{property, g_variant_new_boolean(on)}}));
    };
  };
  // Makes a case action that emits an argument-less session signal such as Lock.
  auto signal = [](const char* name) {
    return [name](DBusMock& logind) {
      logind.emit(kSessionPath, kSession, name, "", g_variant_new("()"));
    };
  };
  // Floored to microseconds because IdleSinceHint carries microseconds since the epoch. The
  // reported start can then equal it exactly after the round trip.
  const Instant idle_since = std::chrono::floor<std::chrono::microseconds>(now() - 4min);
  const auto idle_since_us = static_cast<guint64>(
      std::chrono::duration_cast<std::chrono::microseconds>(idle_since.time_since_epoch()).count());
  const std::vector<SessionCase> cases{
      {"LockedHint", false, set("LockedHint", true), set("LockedHint", false)},
      {"LockedHint, session of the process", true, set("LockedHint", true),
       set("LockedHint", false)},
      {"Lock and Unlock", false, signal("Lock"), signal("Unlock")},
      {"another session active", false, set("Active", false), set("Active", true)},
      {"IdleHint", false,
       [idle_since_us](DBusMock& logind) {
         logind.update_properties(
             kSessionPath, kSession,
             properties({{"IdleHint", g_variant_new_boolean(TRUE)},
                         {"IdleSinceHint", g_variant_new_uint64(idle_since_us)}}));
       },
       set("IdleHint", false), idle_since},
  };
  for (const SessionCase& session : cases) {
    SCOPED_TRACE(session.name);
    absences_.clear();
    auto logind = fake_logind();
    if (session.by_process) {
      // Without a session id the source asks the manager for the session of the process, and the
      // mock answers with c1's path.
      logind->add_method(kLoginPath, kManager, "GetSessionByPID", "u", "o",
                         "ret = dbus.ObjectPath('/org/freedesktop/login1/session/c1')");
    }
    AwayMonitor& away =
        monitor(std::make_unique<LogindSource>(session.by_process ? "" : "c1", [] { return 0ns; }));
    EXPECT_EQ(away.live_sources(), std::vector<std::string>{"logind"});
    away.arm(1s, now() - 1h);
    // PrepareForSleep, and the session's PropertiesChanged, Lock and Unlock.
    ASSERT_TRUE(run_until([&] { return away.subscriptions() == 4; }));

    Span left = during([&] { session.leave(*logind); });
    ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
    if (session.reported_start != Instant{}) {
      EXPECT_EQ(*away.away_since(), session.reported_start);
    } else {
      expect_within(*away.away_since(), left.from, now(), "the start");
    }
    last(1s);

    Span back = during([&] { session.come_back(*logind); });
    ASSERT_TRUE(run_until([&] { return absences_.size() == 1; }));
    if (session.reported_start != Instant{}) {
      EXPECT_EQ(absences_[0].start, session.reported_start);
    } else {
      expect_within(absences_[0].start, left.from, back.from, "the start");
    }
    expect_within(absences_[0].end, back.from, now(), "the end");
    // The monitor goes at the end of the case while its logind fake still runs. The fake is then
    // replaced by a fresh one on the next turn.
    monitor_.reset();
  }
}

TEST_F(AwaySources, ASuspendCountsFromWhenTheMachineWentToSleep) {
  auto logind = fake_logind();
  // Models time spent suspended that the monotonic clock does not see. Raising it makes the source
  // place the suspend that far in the past.
  std::chrono::nanoseconds slept{0};  // stands in for CLOCK_BOOTTIME - CLOCK_MONOTONIC
  AwayMonitor& away = monitor(std::make_unique<LogindSource>("c1", [&slept] { return slept; }));
  auto prepare = [&](bool sleeping) {
    logind->emit(kLoginPath, kManager, "PrepareForSleep", "b",
                 g_variant_new("(b)", static_cast<gboolean>(sleeping)));
  };
  away.arm(1s, now() - 3h);
  ASSERT_TRUE(run_until([&] { return away.subscriptions() == 4; }));

  // Told before the suspend and after the resume.
  Span asleep = during([&] { prepare(true); });
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  expect_within(*away.away_since(), asleep.from, now(), "the suspend");
  last(1s);
  Span resumed = during([&] { prepare(false); });
  ASSERT_TRUE(run_until([&] { return absences_.size() == 1; }));
  expect_within(absences_[0].start, asleep.from, resumed.from, "the suspend");
  expect_within(absences_[0].end, resumed.from, now(), "the resume");

  // The lid closed: both signals read only after a two-hour sleep.
  slept += 2h;
  // Both signals arrive back to back, as if the process only ran again after waking. The added two
  // hours must move the start back by that amount while the end stays at the resume.
  Span late = during([&] {
    prepare(true);
    prepare(false);
  });
  ASSERT_TRUE(run_until([&] { return absences_.size() == 2; }));
  const Instant seen = now();
  expect_within(absences_[1].start, late.from - 2h, seen - 2h, "the suspend");
  expect_within(absences_[1].end, late.from, seen, "the resume");
}

TEST_F(AwaySources, TheScreenSaverGivesAnAbsenceOnlyBeyondTheThreshold) {
  auto saver = fake_screensaver();
  AwayMonitor& away = monitor(std::make_unique<ScreenSaverSource>());
  EXPECT_EQ(away.live_sources(), std::vector<std::string>{"freedesktop-screensaver"});
  auto active = [&](bool on) {
    saver->emit(kScreenSaverPath, kScreenSaver, "ActiveChanged", "b",
                g_variant_new("(b)", static_cast<gboolean>(on)));
  };

  // Shorter than the threshold: nothing to ask about.
  away.arm(60s, now() - 1h);
  ASSERT_TRUE(run_until([&] { return call_count(*saver, kScreenSaverPath, "GetActive") == 1; }));
  active(true);
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  active(false);
  ASSERT_TRUE(run_until([&] { return !away.away_since().has_value(); }));
  EXPECT_TRUE(absences_.empty());

  away.arm(1s, now() - 1h);
  // Each arm queries the screen saver's current state again, so the call count rises to two.
  ASSERT_TRUE(run_until([&] { return call_count(*saver, kScreenSaverPath, "GetActive") == 2; }));
  Span on = during([&] { active(true); });
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  last(1s);
  Span off = during([&] { active(false); });
  ASSERT_TRUE(run_until([&] { return absences_.size() == 1; }));
  expect_within(absences_[0].start, on.from, off.from, "the start");
  expect_within(absences_[0].end, off.from, now(), "the end");
}

TEST_F(AwaySources, TwoSourcesAtOnceGiveOneAbsenceUntilTheLastClaimEnds) {
  auto mutter = fake_mutter();
  auto logind = fake_logind();
  AwayMonitor& away = monitor(std::make_unique<MutterIdleSource>(),
                              std::make_unique<LogindSource>("c1", [] { return 0ns; }));
  away.arm(1s, now() - 1h);
  ASSERT_TRUE(run_until([&] {
    // Five subscriptions once both sources are up: logind alone accounts for four.
    return away.subscriptions() == 5 && call_count(*mutter, kMutterPath, "AddIdleWatch") == 1;
  }));
  auto locked = [&](bool on) {
    logind->update_properties(kSessionPath, kSession,
                              properties({{"LockedHint", g_variant_new_boolean(on)}}));
  };

  // Idle first, then the screen locks; input at the lock screen does not end the absence,
  // the unlock does.
  Span idle = during([&] { fire(*mutter, 1); });
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  const Instant noticed = now();
  locked(true);
  ASSERT_TRUE(
      run_until([&] { return call_count(*mutter, kMutterPath, "AddUserActiveWatch") == 1; }));
  fire(*mutter, 2);
  run_for(300ms);
  // Mutter's user-active watch fired, but the lock still claims the absence, so it must not end
  // yet.
  EXPECT_TRUE(absences_.empty()) << "ended while the screen was still locked";
  Span unlocked = during([&] { locked(false); });
  ASSERT_TRUE(run_until([&] { return !absences_.empty(); }));
  run_for(300ms);
  // One absence only: the idle claim and the lock claim overlap and are merged.
  ASSERT_EQ(absences_.size(), 1U);
  // The start comes from Mutter's idle watch minus the 1 s threshold, though the lock came later.
  expect_within(absences_[0].start, idle.from - 1s, noticed - 1s, "the start");
  expect_within(absences_[0].end, unlocked.from, now(), "the end");

  // Idle by both: input seen by Mutter ends logind's idle claim too, though its hint lags.
  logind->update_properties(kSessionPath, kSession,
                            properties({{"IdleHint", g_variant_new_boolean(TRUE)}}));
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  fire(*mutter, 1);
  ASSERT_TRUE(
      run_until([&] { return call_count(*mutter, kMutterPath, "AddUserActiveWatch") == 2; }));
  last(1s);
  // Input seen by Mutter ends the absence even though IdleHint stays true.
  Span input = during([&] { fire(*mutter, 2); });
  ASSERT_TRUE(run_until([&] { return absences_.size() == 2; }));
  expect_within(absences_[1].end, input.from, now(), "the end");
}

TEST_F(AwaySources, ASourceWhoseServiceLeavesIsDroppedAndComesBackWithIt) {
  auto mutter = fake_mutter();
  auto logind = fake_logind();
  AwayMonitor& away = monitor(std::make_unique<MutterIdleSource>(),
                              std::make_unique<LogindSource>("c1", [] { return 0ns; }));
  away.arm(1s, now() - 1h);
  ASSERT_TRUE(run_until([&] { return call_count(*mutter, kMutterPath, "AddIdleWatch") == 1; }));
  fire(*mutter, 1);
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));

  // Mutter leaves while it holds the only claim: nobody saw the return, so no absence.
  mutter->stop();
  ASSERT_TRUE(run_until([&] { return away.live_sources() == std::vector<std::string>{"logind"}; }));
  EXPECT_FALSE(away.away_since());
  run_for(300ms);
  EXPECT_TRUE(absences_.empty());

  // Back on the bus while still armed: watched again from the start.
  mutter = fake_mutter();
  ASSERT_TRUE(run_until([&] { return call_count(*mutter, kMutterPath, "AddIdleWatch") == 1; }));
  EXPECT_EQ(away.live_sources(), (std::vector<std::string>{"mutter", "logind"}));
  fire(*mutter, 1);
  ASSERT_TRUE(
      run_until([&] { return call_count(*mutter, kMutterPath, "AddUserActiveWatch") == 1; }));
  fire(*mutter, 2);
  ASSERT_TRUE(run_until([&] { return absences_.size() == 1; }));
}

TEST_F(AwaySources, NothingIsWatchedAndNothingWakesWhileDisarmed) {
  auto mutter = fake_mutter();
  auto logind = fake_logind();
  auto saver = fake_screensaver();
  AwayMonitor& away =
      monitor(std::make_unique<MutterIdleSource>(),
              std::make_unique<X11IdleSource>(testing::TestXServer::get().display(), false),
              std::make_unique<LogindSource>("c1", [] { return 0ns; }),
              std::make_unique<ScreenSaverSource>());
  const std::vector<std::string> all{"mutter", "x11-screensaver", "logind",
                                     "freedesktop-screensaver"};
  EXPECT_EQ(away.live_sources(), all);

  // With no timers or subscriptions, and -1 from the main context once pending bus answers are in,
  // nothing would wake the process.
  auto quiet = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(away.timers(), 0);
    EXPECT_EQ(away.subscriptions(), 0);
    // A bus call holds a time-out until its answer is in; once answers are in, nothing.
    EXPECT_TRUE(run_until([] { return testing::main_context_timeout() == -1; }, 5s))
        << "something would wake the program in " << testing::main_context_timeout() << " ms";
  };
  quiet("before the first entry");
  EXPECT_EQ(call_count(*mutter, kMutterPath, "AddIdleWatch"), 0U);
  // No source queries its service before the first `arm`.
  EXPECT_EQ(call_count(*logind, kLoginPath, "GetSession"), 0U);
  EXPECT_EQ(call_count(*saver, kScreenSaverPath, "GetActive"), 0U);

  away.arm(10min, now());
  // Six subscriptions across the four sources once armed.
  ASSERT_TRUE(run_until([&] { return away.subscriptions() == 6; }));
  EXPECT_EQ(away.timers(), 1) << "the X server is asked again when the threshold can be reached";
  EXPECT_GT(testing::main_context_timeout(), 0);

  away.disarm();
  ASSERT_TRUE(run_until(
      [&] { return number_args(*mutter, kMutterPath, "RemoveWatch") == std::vector<guint64>{1}; }));
  quiet("after the entry");
}

TEST_F(AwaySources, TheXServerIdleTimeGivesTheAbsenceFromTheLastInput) {
  testing::TestXServer& x = testing::TestXServer::get();
  // The second argument false makes the source live under X11. The third argument is 200 ms.
  AwayMonitor& away = monitor(std::make_unique<X11IdleSource>(x.display(), false, 200ms));
  EXPECT_EQ(away.live_sources(), std::vector<std::string>{"x11-screensaver"});
  // The idle time is the server's, read a moment before the source takes the time: under
  // load the two may be apart. A poll's instant would be late by up to the threshold.
  constexpr auto slack = 1s;

  Span input = during([&] { x.move_pointer(10, 10); });
  away.arm(2s, now() - 1h);
  ASSERT_TRUE(run_until([&] { return away.away_since().has_value(); }));
  expect_within(*away.away_since(), input.from - slack, input.to + slack, "the start");
  // At least the 2 s threshold must have passed since the input before the source reports away.
  EXPECT_GE(now() - input.from, 2s);

  Span back = during([&] { x.move_pointer(20, 20); });
  ASSERT_TRUE(run_until([&] { return absences_.size() == 1; }));
  expect_within(absences_[0].start, input.from - slack, input.to + slack, "the start");
  expect_within(absences_[0].end, back.from - slack, back.to + slack, "the end");

  // Under a non-X11 display (or XWayland) the source is not live.
  X11IdleSource xwayland(x.display(), true);
  EXPECT_FALSE(xwayland.live());
}

TEST_F(AwaySources, TheProgramArmsWhileAnEntryRunsAndHandsEachAbsenceToThePageOnce) {
  auto mutter = fake_mutter();
  TrackingStore tracking;
  int presented = 0;
  // Each offered payload, serialized to JSON text.
  std::vector<std::string> offered;  // each "away" handed to the page
  bool listening = false;            // whether the page has a listener for it
  std::vector<std::unique_ptr<AwaySource>> sources;
  sources.push_back(std::make_unique<MutterIdleSource>());
  // The first hook counts how often the window is brought forward. The second records the offer
  // and later reports whether the page took it. It captures `listening` by value at offer time, so
  // an offer made while no listener exists is declined even if `listening` changes before the
  // posted answer runs.
  AwayTime away(
      std::move(sources), tracking,
      AwayTime::Hooks{
          [&] { ++presented; },
          [&](const boost::json::value& payload, const std::function<void(bool)>& delivered) {
            offered.push_back(boost::json::serialize(payload));
            post_to_main([delivered, taken = listening] { delivered(taken); });
            return true;
          }});
  // No entry runs yet, so this only waits for the sources to find their services.
  ASSERT_TRUE(run_until([&] { return away.monitor().settled(); }));
  auto idle_watches = [&] { return number_args(*mutter, kMutterPath, "AddIdleWatch"); };
  auto removed = [&] { return number_args(*mutter, kMutterPath, "RemoveWatch").size(); };

  run_for(200ms);
  EXPECT_TRUE(idle_watches().empty()) << "watched while nothing runs";

  // An entry runs: watched with the default threshold of 10 minutes, then the page's own.
  TrackingState running;
  const Instant started = std::chrono::floor<std::chrono::milliseconds>(now() - 1min);
  running.running = RunningEntry{{7, "Work", "#336699"}, started};
  tracking.set(running);
  ASSERT_TRUE(run_until([&] { return idle_watches().size() == 1; }));
  // The default threshold before any settings arrive: 600000 ms, ten minutes.
  EXPECT_EQ(idle_watches(), std::vector<guint64>{600000});
  away.set_settings({true, 2s});
  // New settings replace the watch: a second AddIdleWatch with the page's threshold and one
  // RemoveWatch of the old one.
  ASSERT_TRUE(run_until([&] { return idle_watches().size() == 2 && removed() == 1; }));
  EXPECT_EQ(idle_watches().back(), 2000U);

  // Away and back while the page does not listen: the window comes forward, the absence waits.
  fire(*mutter, 1);
  ASSERT_TRUE(
      run_until([&] { return call_count(*mutter, kMutterPath, "AddUserActiveWatch") == 1; }));
  fire(*mutter, 2);
  ASSERT_TRUE(run_until([&] { return offered.size() == 1; }));
  EXPECT_EQ(presented, 1);
  run_for(200ms);
  // A declined offer is not retried on its own; it waits for the page to listen.
  EXPECT_EQ(offered.size(), 1U);

  // The page listens: the same absence again, taken this time, and then never more.
  listening = true;
  // A listener for another event does not bring the absence back.
  away.page_listens("oauth-webview-closed");
  run_for(100ms);
  EXPECT_EQ(offered.size(), 1U);
  away.page_listens("away");
  ASSERT_TRUE(run_until([&] { return offered.size() == 2; }));
  // The second offer repeats the first payload exactly. After it is taken, a further "away"
  // listener gets nothing, and the window is not brought forward again.
  EXPECT_EQ(offered[1], offered[0]);
  away.page_listens("away");
  run_for(200ms);
  EXPECT_EQ(offered.size(), 2U);
  EXPECT_EQ(presented, 1);
  const boost::json::object payload = boost::json::parse(offered[0]).as_object();
  // The payload holds just the two instants, start and end, and they span at least the 2 s
  // threshold.
  EXPECT_EQ(payload.size(), 2U);
  auto start = parse_instant(payload.at("start").as_string());
  auto end = parse_instant(payload.at("end").as_string());
  ASSERT_TRUE(start && end);
  EXPECT_GE(*start, started);
  EXPECT_GE(*end - *start, 2s);

  // The setting off, or nothing running: nothing watched.
  away.set_settings({false, 2s});
  ASSERT_TRUE(run_until([&] { return removed() == 2; }));
  EXPECT_FALSE(away.monitor().armed());
  away.set_settings({true, 2s});
  ASSERT_TRUE(run_until([&] { return idle_watches().size() == 3; }));
  tracking.set({});
  ASSERT_TRUE(run_until([&] { return removed() == 3; }));
  EXPECT_FALSE(away.monitor().armed());
}

}  // namespace
}  // namespace hourloom::shell::platform
