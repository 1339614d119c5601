#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "hourloom/server/config.hpp"

namespace hourloom::test {

// Hears, through the outbox hook, every mail a test server writes to its outbox. Mail leaves on
// the server's own thread, after the answer, so tests wait for it here instead of reading the
// folder at once. It can also hold the server's mail thread until released.
class MailBox {
 public:
  MailBox();

  // A configuration (or `base`) whose outbox hook reports here.
  server::Config config(server::Config base = {}) const;

  std::vector<server::OutboxMail> mails() const;
  // Waits until at least `count` mails arrived; answers them all (fails the test when they did
  // not come within `limit`).
  std::vector<server::OutboxMail> wait_for(std::size_t count,
                                           std::chrono::seconds limit = std::chrono::seconds(30));
  // The token of the latest mail whose link is ".../<kind>/<token>", waiting for one.
  std::string token(const std::string& kind);

  // While held, the hook does not return, so the server's mail thread waits in it.
  void hold();
  void release();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace hourloom::test
