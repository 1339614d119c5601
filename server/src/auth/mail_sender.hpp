#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "auth/mail_message.hpp"
#include "auth/mail_outbox.hpp"
#include "auth/smtp_relay.hpp"

namespace hourloom::server::auth {

// Sends mail on a thread of its own, so no request waits for a relay, a disk or the work that
// makes a message. With a relay, a failure that may pass is tried again after each delay of
// `retry_delays`; a message the relay still does not take is written to the outbox instead.
// Without a relay every message goes to the outbox.
class MailSender {
 public:
  using Compose = std::function<std::optional<MailMessage>()>;
  using Delays = std::vector<std::chrono::milliseconds>;

  // `relay` may be null. `stop_grace`: how long stop() lets queued mail go out before it cuts
  // transfers short (what is left goes to the outbox).
  MailSender(MailOutbox outbox, std::unique_ptr<SmtpRelay> relay, Delays retry_delays,
             std::chrono::milliseconds stop_grace = std::chrono::seconds(5));
  MailSender(const MailSender&) = delete;
  MailSender& operator=(const MailSender&) = delete;
  ~MailSender();

  void send(MailMessage message);
  // Runs `compose` on the sender's thread and sends what it answers (nothing when it answers
  // nothing).
  void send_later(Compose compose);

  // Composes what is queued, lets deliveries finish within the grace period, writes what is
  // left to the outbox and joins the thread. Later calls to send() are handled at once, on the
  // caller's thread, into the outbox.
  void stop();

 private:
  struct Pending {
    MailMessage message;
    std::size_t attempts = 0;
    std::chrono::steady_clock::time_point due;
  };

  void run();
  void attempt(Pending pending);
  void to_outbox(const MailMessage& message) noexcept;

  MailOutbox outbox_;
  std::unique_ptr<SmtpRelay> relay_;
  Delays retry_delays_;
  std::chrono::milliseconds stop_grace_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Compose> jobs_;
  std::vector<Pending> retries_;
  bool stopping_ = false;
  bool finished_ = false;
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};

}  // namespace hourloom::server::auth
