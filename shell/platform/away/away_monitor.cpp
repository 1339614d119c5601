/*
 * Merges the away claims of several sources into single absences and reports each one that lasted
 * at least the threshold. The constructor routes every source's away, back and changed events to
 * private handlers that keep claims_ keyed by source and kind. An absence opens with the first
 * claim and closes when the last claim ends with a return. It is dropped instead when its claims
 * leave with their source. Events count only after arm, and disarm forgets an open absence.
 * when_settled waiters end on their GLib timeout or when changed finds every source settled.
 */
#include "away_monitor.hpp"

#include <glib.h>

#include <algorithm>

namespace hourloom::shell::platform {

// finish clears timer and done before calling, so a waiter completes once whichever of its timer
// or wake_waiters comes first.
struct AwayMonitor::Waiter {
  std::function<void()> done;
  guint timer = 0;
  AwayMonitor* owner = nullptr;

  void finish() {
    if (timer) g_source_remove(std::exchange(timer, 0));
    if (auto callback = std::exchange(done, nullptr)) callback();
  }
};

AwayMonitor::AwayMonitor(std::vector<std::unique_ptr<AwaySource>> sources, Ended ended)
    : sources_(std::move(sources)), ended_(std::move(ended)) {
  for (const auto& source : sources_) {
    AwaySource* raw = source.get();
    raw->attach(
        AwaySource::Events{[this, raw](AwayKind kind, Instant since) { away(raw, kind, since); },
                           [this, raw](AwayKind kind, Instant at) { back(raw, kind, at); },
                           [this, raw] { changed(raw); }});
  }
}

AwayMonitor::~AwayMonitor() {
  for (const auto& waiter : waiters_) {
    if (waiter->timer) g_source_remove(std::exchange(waiter->timer, 0));
  }
  // Attaching empty Events keeps sources from calling into the destroyed monitor through the
  // captured this.
  for (const auto& source : sources_) {
    source->disarm();
    source->attach({});
  }
}

void AwayMonitor::arm(std::chrono::milliseconds threshold, Instant not_before) {
  // Rearming with the same threshold keeps the sources running and any open absence, and only
  // moves not_before.
  if (armed_ && threshold == threshold_) {
    set_not_before(not_before);
    return;
  }
  disarm();
  armed_ = true;
  threshold_ = threshold;
  not_before_ = not_before;
  for (const auto& source : sources_) source->arm(threshold);
}

void AwayMonitor::set_not_before(Instant not_before) {
  not_before_ = not_before;
  // An open absence that began earlier is moved forward: start at t=10 and not_before t=15 gives
  // 15.
  if (open_) start_ = std::max(start_, not_before);
}

void AwayMonitor::disarm() {
  armed_ = false;
  claims_.clear();
  open_ = false;
  for (const auto& source : sources_) source->disarm();
}

std::vector<std::string> AwayMonitor::live_sources() const {
  std::vector<std::string> names;
  for (const auto& source : sources_) {
    if (source->live()) names.emplace_back(source->name());
  }
  return names;
}

bool AwayMonitor::settled() const {
  return std::all_of(sources_.begin(), sources_.end(),
                     [](const auto& source) { return source->settled(); });
}

void AwayMonitor::when_settled(std::chrono::milliseconds timeout, std::function<void()> done) {
  // When already settled, done runs synchronously inside this call.
  if (settled()) {
    done();
    return;
  }
  auto waiter = std::make_shared<Waiter>();
  waiter->done = std::move(done);
  waiter->owner = this;
  waiters_.push_back(waiter);
  // The monitor owns the waiter and removes its timer before it goes.
  waiter->timer = g_timeout_add(
      static_cast<guint>(timeout.count()),
      [](gpointer data) -> gboolean {
        auto* self = static_cast<Waiter*>(data);
        self->timer = 0;
        auto callback = std::exchange(self->done, nullptr);
        // The erase drops the last shared_ptr to the waiter, so done is moved out first and self
        // is not touched afterwards.
        std::erase_if(self->owner->waiters_,
                      [self](const auto& waiter) { return waiter.get() == self; });  // frees it
        if (callback) callback();
        return G_SOURCE_REMOVE;
      },
      waiter.get());
}

int AwayMonitor::timers() const {
  int count = 0;
  for (const auto& source : sources_) count += source->timers();
  for (const auto& waiter : waiters_) count += waiter->timer ? 1 : 0;
  return count;
}

std::optional<Instant> AwayMonitor::away_since() const {
  return open_ ? std::optional<Instant>(start_) : std::nullopt;
}

int AwayMonitor::subscriptions() const {
  int count = 0;
  for (const auto& source : sources_) count += source->subscriptions();
  return count;
}

void AwayMonitor::away(AwaySource* source, AwayKind kind, Instant since) {
  if (!armed_) return;
  since = std::max(since, not_before_);
  auto [claim, added] = claims_.try_emplace({source, kind}, since);
  // A repeated claim of the same source and kind keeps its earliest start.
  if (!added) claim->second = std::min(claim->second, since);
  // The absence starts at the earliest claim: idle since t=5, then locked since t=3, gives start
  // 3.
  start_ = open_ ? std::min(start_, since) : since;
  open_ = true;
}

void AwayMonitor::back(AwaySource* source, AwayKind kind, Instant at) {
  if (!armed_ || !open_) return;
  if (kind == AwayKind::kIdle) {
    // Input seen by one source is input: every idle claim is over.
    std::erase_if(claims_, [](const auto& claim) { return claim.first.second == AwayKind::kIdle; });
  } else {
    claims_.erase({source, kind});
  }
  // Only the end of the last claim closes the absence, with at as its end.
  if (claims_.empty()) finish(at, true);
}

void AwayMonitor::changed(AwaySource* source) {
  if (!source->live()) {
    std::erase_if(claims_, [source](const auto& claim) { return claim.first.first == source; });
    // finish with returned false only clears open_, so nothing is reported.
    if (open_ && claims_.empty()) finish({}, false);
  }
  if (settled()) wake_waiters();
}

void AwayMonitor::finish(Instant end, bool returned) {
  open_ = false;
  if (!returned) return;
  // end is raised to start_ so the length is never negative.
  Absence absence{start_, std::max(end, start_)};
  if (absence.end - absence.start >= threshold_ && ended_) ended_(absence);
}

void AwayMonitor::wake_waiters() {
  // Moving the list out first means a done that calls when_settled adds to a fresh list instead of
  // the one being walked.
  auto waiting = std::move(waiters_);
  waiters_.clear();
  for (const auto& waiter : waiting) waiter->finish();
}

}  // namespace hourloom::shell::platform
