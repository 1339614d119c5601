/*
 * Runs one worker thread over two lists guarded by one mutex: a queue of compose jobs and a list
 * of failed deliveries waiting for their due time. Queued jobs always go before retries. stop()
 * sets stopping_, waits up to the grace period for the worker to finish, then raises cancel_ so a
 * transfer in progress aborts and what remains lands in the outbox.
 */
#include "auth/mail_sender.hpp"

#include <algorithm>

#include "util/log.hpp"

namespace hourloom::server::auth {
namespace {

// Below a second the delay is shown in ms, else rounded to the nearest second: 1499 ms reads "1
// s", 1500 ms reads "2 s".
std::string seconds_text(std::chrono::milliseconds delay) {
  auto ms = delay.count();
  if (ms < 1000) return std::to_string(ms) + " ms";
  return std::to_string((ms + 500) / 1000) + " s";
}

}  // namespace

// thread_ is declared last, so it is initialised after every other member and the worker never
// sees them unbuilt.
MailSender::MailSender(MailOutbox outbox, std::unique_ptr<SmtpRelay> relay, Delays retry_delays,
                       std::chrono::milliseconds stop_grace)
    : outbox_(std::move(outbox)),
      relay_(std::move(relay)),
      retry_delays_(std::move(retry_delays)),
      stop_grace_(stop_grace),
      thread_([this] { run(); }) {}

MailSender::~MailSender() {
  stop();
}

void MailSender::send(MailMessage message) {
  send_later([message = std::move(message)]() -> std::optional<MailMessage> { return message; });
}

void MailSender::send_later(Compose compose) {
  {
    std::lock_guard lock(mutex_);
    if (!finished_) {
      jobs_.push_back(std::move(compose));
      wake_.notify_one();
      return;
    }
  }
  // Stopped: nothing may be lost, so the work is done here.
  try {
    if (auto message = compose()) to_outbox(*message);
  } catch (const std::exception& e) {
    util::log_error(std::string("mail not prepared: ") + e.what());
  }
}

void MailSender::stop() {
  {
    std::unique_lock lock(mutex_);
    // A joined thread is not joinable, so a second stop(), including the destructor's, returns at
    // once.
    if (!thread_.joinable()) return;
    stopping_ = true;
    wake_.notify_one();
    idle_.wait_for(lock, stop_grace_, [this] { return finished_; });
  }
  // Set after the grace period whether or not the worker finished: it aborts a transfer still
  // running and makes attempt() skip the relay for anything still queued.
  cancel_ = true;
  thread_.join();
}

void MailSender::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      Compose job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      try {
        if (auto message = job()) attempt({std::move(*message), 0, {}});
      } catch (const std::exception& e) {
        util::log_error(std::string("mail not prepared: ") + e.what());
      }
      lock.lock();
      continue;
    }
    auto next = std::min_element(retries_.begin(), retries_.end(),
                                 [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // While stopping, retries are taken at once whatever their due time and go to the outbox
    // instead of the relay.
    if (next != retries_.end() && (stopping_ || next->due <= std::chrono::steady_clock::now())) {
      Pending pending = std::move(*next);
      retries_.erase(next);
      lock.unlock();
      if (stopping_) {
        util::log_error("mail not delivered before the server stopped; written to the outbox");
        to_outbox(pending.message);
      } else {
        attempt(std::move(pending));
      }
      lock.lock();
      continue;
    }
    if (stopping_) break;
    if (next == retries_.end()) {
      wake_.wait(lock);
    } else {
      wake_.wait_until(lock, next->due);
    }
  }
  finished_ = true;
  idle_.notify_all();
}

void MailSender::attempt(Pending pending) {
  if (!relay_ || cancel_) {
    to_outbox(pending.message);
    return;
  }
  try {
    relay_->deliver(pending.message, cancel_);
    util::log_info("mail handed to the relay " + relay_->url());
    return;
  } catch (const DeliveryError& e) {
    bool stopping = false;
    {
      std::lock_guard lock(mutex_);
      stopping = stopping_;
    }
    // Each message gets one try plus one per delay: with delays {1 s, 10 s}, failures wait 1 s,
    // then 10 s, and the third failure goes to the outbox.
    if (!e.permanent() && !stopping && pending.attempts < retry_delays_.size()) {
      auto delay = retry_delays_[pending.attempts++];
      util::log_error(std::string("mail relay failed: ") + e.what() + "; trying again in " +
                      seconds_text(delay));
      pending.due = std::chrono::steady_clock::now() + delay;
      std::lock_guard lock(mutex_);
      retries_.push_back(std::move(pending));
      return;
    }
    util::log_error(std::string("mail not delivered: ") + e.what() +
                    "; written to the outbox instead");
  }
  to_outbox(pending.message);
}

void MailSender::to_outbox(const MailMessage& message) noexcept {
  try {
    outbox_.send(message);
  } catch (const std::exception& e) {
    util::log_error(std::string("mail not sent: ") + e.what());
  }
}

}  // namespace hourloom::server::auth
