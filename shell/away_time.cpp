/*
 * Turns absences reported by the away monitor into "away" events for the page. It keeps the
 * monitor armed only while an entry runs and the setting is on, checked at construction, on each
 * tracking change and on each settings change. Each ended absence brings the window forward and
 * joins a bounded queue. deliver then sends the queue's front one at a time and drops it only once
 * a listener took it. Callbacks that may run after destruction reach the object through a weak
 * pointer to self_, so they then do nothing.
 */
#include "away_time.hpp"

#include <boost/json/object.hpp>
#include <chrono>

namespace hourloom::shell {
namespace {

using namespace std::chrono_literals;

// Absences kept for a page that does not listen; beyond it the oldest goes.
constexpr std::size_t kMaxWaiting = 8;
// The longest away_status waits for the buses to answer.
constexpr auto kSettleTimeout = 2s;

}  // namespace

AwayTime::AwayTime(std::vector<std::unique_ptr<platform::AwaySource>> sources,
                   TrackingStore& tracking, Hooks hooks)
    : hooks_(std::move(hooks)),
      monitor_(std::move(sources), [this](const platform::Absence& absence) { ended(absence); }),
      tracking_(tracking) {
  // The store may call back after this object is gone; the weak pointer then fails to lock and the
  // update is skipped.
  std::weak_ptr<AwayTime*> self = self_;
  tracking_.watch([self](const TrackingState& state) {
    if (auto alive = self.lock()) (*alive)->update(state);
  });
  update(tracking_.current());
}

void AwayTime::set_settings(const AwaySettings& settings) {
  settings_ = settings;
  update(tracking_.current());
}

void AwayTime::live_sources(std::function<void(const std::vector<std::string>&)> answer) {
  std::weak_ptr<AwayTime*> self = self_;
  monitor_.when_settled(kSettleTimeout, [self, answer = std::move(answer)] {
    auto alive = self.lock();
    // Even when the object is gone the answer still comes, with an empty list, so the page's call
    // is always resolved.
    answer(alive ? (*alive)->monitor_.live_sources() : std::vector<std::string>{});
  });
}

void AwayTime::page_listens(const std::string& event) {
  if (event == "away") deliver();
}

void AwayTime::update(const TrackingState& state) {
  if (state.running && settings_.enabled) {
    monitor_.arm(settings_.threshold, state.running->started_at);
  } else if (monitor_.armed()) {
    monitor_.disarm();
  }
}

void AwayTime::ended(const platform::Absence& absence) {
  if (hooks_.present) hooks_.present();
  // Full: the oldest goes, unless it is on its way to the page.
  if (waiting_.size() == kMaxWaiting) waiting_.erase(waiting_.begin() + (sending_ ? 1 : 0));
  waiting_.push_back(absence);
  deliver();
}

void AwayTime::deliver() {
  // At most one event is in flight; the completion callback restarts the queue.
  if (sending_ || waiting_.empty() || !hooks_.emit) return;
  const platform::Absence& next = waiting_.front();
  boost::json::object payload{{"start", format_instant(next.start)},
                              {"end", format_instant(next.end)}};
  std::weak_ptr<AwayTime*> self = self_;
  sending_ = true;
  bool handed = hooks_.emit(payload, [self](bool delivered) {
    auto alive = self.lock();
    if (!alive) return;
    AwayTime& away = **alive;
    away.sending_ = false;
    if (!delivered) return;  // waits for the page to listen
    away.waiting_.pop_front();
    away.deliver();
  });
  // With no page to take it nothing will call back, so sending_ is cleared here and the absence
  // stays queued until page_listens.
  if (!handed) sending_ = false;
}

}  // namespace hourloom::shell
