#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Noticing that the person has left the machine: sources, one per desktop mechanism, and the
// monitor that combines them into absences.
namespace hourloom::shell::platform {

using Instant = std::chrono::system_clock::time_point;

// What an away claim rests on. Input seen anywhere ends every idle claim; the other kinds end
// only when their own source says so (input at a lock screen does not unlock it).
enum class AwayKind { kIdle, kLocked, kAsleep, kSessionInactive };

// One mechanism that notices absence. It does nothing, holds no timer and subscribes to
// nothing until armed; it tells its listener when an absence of a kind begins (possibly again,
// with an earlier start, while it lasts) and when it ends. Main thread only.
class AwaySource {
 public:
  struct Events {
    std::function<void(AwayKind kind, Instant since)> away;
    std::function<void(AwayKind kind, Instant at)> back;
    // live() or settled() changed. A source that stops being live has dropped its claims.
    std::function<void()> changed;
  };

  AwaySource() = default;
  AwaySource(const AwaySource&) = delete;
  AwaySource& operator=(const AwaySource&) = delete;
  virtual ~AwaySource() = default;

  virtual std::string_view name() const = 0;
  // The mechanism works on this desktop: its service is on the bus, its extension or protocol
  // is offered.
  virtual bool live() const = 0;
  // Whether live() is known yet (a bus service answers asynchronously).
  virtual bool settled() const = 0;
  // Notices absences of at least `threshold` from now on; arming again replaces the threshold.
  virtual void arm(std::chrono::milliseconds threshold) = 0;
  virtual void disarm() = 0;
  // Timers and bus signal subscriptions the source holds now: while disarmed, none.
  virtual int timers() const { return 0; }
  virtual int subscriptions() const { return 0; }

  void attach(Events events) { events_ = std::move(events); }

 protected:
  void report_away(AwayKind kind, Instant since) const {
    if (events_.away) events_.away(kind, since);
  }
  void report_back(AwayKind kind, Instant at) const {
    if (events_.back) events_.back(kind, at);
  }
  void report_changed() const {
    if (events_.changed) events_.changed();
  }

 private:
  Events events_;
};

// One absence: from the moment the person left (last input, lock, suspend) to their return.
struct Absence {
  Instant start;
  Instant end;
};

// Combines its sources: the person is away while any source claims so, so claims that overlap
// make one absence. An absence that lasted at least the threshold is reported when it ends. A
// source that leaves (its service vanished) withdraws its claims; an absence left without
// claims that way is dropped, since nobody saw the person come back. Main thread only.
class AwayMonitor {
 public:
  using Ended = std::function<void(const Absence&)>;

  AwayMonitor(std::vector<std::unique_ptr<AwaySource>> sources, Ended ended);
  AwayMonitor(const AwayMonitor&) = delete;
  AwayMonitor& operator=(const AwayMonitor&) = delete;
  ~AwayMonitor();

  // Starts noticing absences of at least `threshold`; none starts before `not_before` (an
  // absence that began earlier counts from then).
  void arm(std::chrono::milliseconds threshold, Instant not_before);
  void set_not_before(Instant not_before);
  // Stops everything; an absence in progress is forgotten.
  void disarm();
  bool armed() const { return armed_; }
  std::chrono::milliseconds threshold() const { return threshold_; }

  // The names of the sources that work on this desktop, in the order they were given.
  std::vector<std::string> live_sources() const;
  bool settled() const;
  // Calls `done` once every source is settled (at once when they are), or when `timeout` has
  // passed first.
  void when_settled(std::chrono::milliseconds timeout, std::function<void()> done);

  // The start of the absence in progress, if any.
  std::optional<Instant> away_since() const;

  // Timers and bus signal subscriptions held by the monitor and its sources now.
  int timers() const;
  int subscriptions() const;

 private:
  struct Waiter;
  void away(AwaySource* source, AwayKind kind, Instant since);
  void back(AwaySource* source, AwayKind kind, Instant at);
  void changed(AwaySource* source);
  void finish(Instant end, bool returned);
  void wake_waiters();

  std::vector<std::unique_ptr<AwaySource>> sources_;
  Ended ended_;
  bool armed_ = false;
  std::chrono::milliseconds threshold_{0};
  Instant not_before_{};
  // Open claims by source and kind, with the instant each began.
  std::map<std::pair<AwaySource*, AwayKind>, Instant> claims_;
  bool open_ = false;
  Instant start_{};
  std::vector<std::shared_ptr<Waiter>> waiters_;
};

}  // namespace hourloom::shell::platform
