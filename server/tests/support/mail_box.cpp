/*
 * Collects outbox mails in a State shared under one mutex. The hook that config installs appends
 * each mail, wakes waiters, and then blocks while held is set. wait_for and token wait on the same
 * condition variable, for enough mails or for a matching link. release clears held and wakes the
 * blocked hook.
 */
#include "support/mail_box.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace hourloom::test {

struct MailBox::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<server::OutboxMail> mails;
  bool held = false;
};

MailBox::MailBox() : state_(std::make_shared<State>()) {}

server::Config MailBox::config(server::Config base) const {
  // The state is shared, so the hook stays valid whichever of the two goes first.
  base.on_outbox_mail = [state = state_](const server::OutboxMail& mail) {
    std::unique_lock lock(state->mutex);
    state->mails.push_back(mail);
    state->changed.notify_all();
    // The wait comes after the push and notify, so a test already sees the held mail while the
    // server's mail thread is still stopped here.
    state->changed.wait(lock, [&] { return !state->held; });
  };
  return base;
}

std::vector<server::OutboxMail> MailBox::mails() const {
  std::lock_guard lock(state_->mutex);
  return state_->mails;
}

std::vector<server::OutboxMail> MailBox::wait_for(std::size_t count, std::chrono::seconds limit) {
  std::unique_lock lock(state_->mutex);
  bool arrived =
      state_->changed.wait_for(lock, limit, [&] { return state_->mails.size() >= count; });
  // A timeout marks the test failed but still returns what did arrive, so the test can go on and
  // report more.
  EXPECT_TRUE(arrived) << "expected " << count << " mails in the outbox, got "
                       << state_->mails.size();
  return state_->mails;
}

std::string MailBox::token(const std::string& kind) {
  const std::string marker = "/" + kind + "/";
  auto find = [&]() -> std::string {
    // Searches from newest to oldest, so a later mail of the same kind wins. The token is
    // everything after the marker: a link ending in "/reset/abc" with kind "reset" gives "abc".
    for (auto it = state_->mails.rbegin(); it != state_->mails.rend(); ++it) {
      if (auto at = it->link.find(marker); at != std::string::npos)
        return it->link.substr(at + marker.size());
    }
    return {};
  };
  std::unique_lock lock(state_->mutex);
  std::string token;
  // Gives up after 30 seconds and then returns an empty token, with the test marked failed.
  state_->changed.wait_for(lock, std::chrono::seconds(30), [&] {
    token = find();
    return !token.empty();
  });
  EXPECT_FALSE(token.empty()) << "no " << kind << " link in the outbox";
  return token;
}

void MailBox::hold() {
  std::lock_guard lock(state_->mutex);
  state_->held = true;
}

void MailBox::release() {
  std::lock_guard lock(state_->mutex);
  state_->held = false;
  state_->changed.notify_all();
}

}  // namespace hourloom::test
