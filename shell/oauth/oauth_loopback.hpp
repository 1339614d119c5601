#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace hourloom::shell {

struct OAuthCallbackResult {
  std::string code;
  std::string redirect_uri;  // "http://localhost:PORT"
};

// A result, or the failure text the page receives.
using WaitResult = std::variant<OAuthCallbackResult, std::string>;

// The one-shot loopback server that receives a browser sign-in's redirect: `start` opens the
// listener, `begin_wait` takes it out and hands back the blocking wait for a worker thread. The
// lock guards only the listener slot, never socket work.
class OAuthLoopback {
 public:
  static constexpr std::uint16_t kPort = 21849;

  // `port` 0 picks a free one (tests); `timeout` ends an abandoned wait.
  explicit OAuthLoopback(std::uint16_t port = kPort,
                         std::chrono::milliseconds timeout = std::chrono::minutes(5));
  OAuthLoopback(const OAuthLoopback&) = delete;
  OAuthLoopback& operator=(const OAuthLoopback&) = delete;
  ~OAuthLoopback();

  // Listens on 127.0.0.1; answers the port or the bind failure text. A held listener is closed
  // first, and a wait still running is cancelled so the port is never stuck.
  std::variant<std::uint16_t, std::string> start();

  // Takes the listener (or fails at once with "No OAuth server running") and answers the
  // blocking wait, to be run on a thread meant for blocking work.
  std::variant<std::function<WaitResult()>, std::string> begin_wait(std::string state);

  struct Pending;

 private:
  void cancel_pending(std::unique_lock<std::mutex>& lock);

  std::uint16_t port_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  int listener_ = -1;
  std::shared_ptr<Pending> pending_;
};

}  // namespace hourloom::shell
