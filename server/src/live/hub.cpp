/*
 * Keeps weak references to each user's open live connections, keyed by user id, behind one mutex.
 * Every operation copies the living subscribers out while holding the lock, then delivers or
 * closes after releasing it. So a subscriber's deliver or close never runs with the mutex held.
 */
#include "live/hub.hpp"

#include <algorithm>
#include <boost/json/serialize.hpp>

#include "util/json_text.hpp"

namespace hourloom::server::live {

void Hub::join(std::int64_t user_id, const std::shared_ptr<Subscriber>& subscriber) {
  std::lock_guard lock(mutex_);
  // Only a weak reference is stored, so something else must keep the subscriber alive. Joining the
  // same subscriber twice adds it twice.
  users_[user_id].push_back(subscriber);
}

void Hub::leave(std::int64_t user_id, const Subscriber* subscriber) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(user_id);
  if (it == users_.end()) return;
  auto& list = it->second;
  // Removes this subscriber and, in the same pass, every expired entry. An emptied user is dropped
  // from the map.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [subscriber](const std::weak_ptr<Subscriber>& weak) {
                              auto s = weak.lock();
                              return !s || s.get() == subscriber;
                            }),
             list.end());
  if (list.empty()) users_.erase(it);
}

std::vector<std::shared_ptr<Subscriber>> Hub::snapshot(std::int64_t user_id) {
  std::vector<std::shared_ptr<Subscriber>> out;
  std::lock_guard lock(mutex_);
  auto it = users_.find(user_id);
  if (it == users_.end()) return out;
  out.reserve(it->second.size());
  // Expired entries are skipped here but not erased; only leave erases them.
  for (const auto& weak : it->second) {
    if (auto s = weak.lock()) out.push_back(std::move(s));
  }
  return out;
}

void Hub::broadcast(std::int64_t user_id, const boost::json::object& message) {
  broadcast(user_id, std::make_shared<const std::string>(util::to_json_text(message)));
}

void Hub::broadcast(std::int64_t user_id, std::shared_ptr<const std::string> frame) {
  // One serialized frame is shared by every connection of the user.
  for (const auto& s : snapshot(user_id)) s->deliver(frame);
}

void Hub::close_sessions(const std::vector<std::int64_t>& session_ids) {
  std::vector<std::shared_ptr<Subscriber>> doomed;
  {
    std::lock_guard lock(mutex_);
    // The map is keyed by user rather than session, so every user's list is scanned.
    for (const auto& [user, list] : users_) {
      for (const auto& weak : list) {
        auto s = weak.lock();
        if (s && std::find(session_ids.begin(), session_ids.end(), s->session_id()) !=
                     session_ids.end()) {
          doomed.push_back(std::move(s));
        }
      }
    }
  }
  for (const auto& s : doomed) s->close();
}

void Hub::close_user(std::int64_t user_id) {
  for (const auto& s : snapshot(user_id)) s->close();
}

void Hub::close_all() {
  std::vector<std::shared_ptr<Subscriber>> doomed;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [user, list] : users_) {
      for (const auto& weak : list) {
        if (auto s = weak.lock()) doomed.push_back(std::move(s));
      }
    }
  }
  for (const auto& s : doomed) s->close();
}

std::size_t Hub::connection_count(std::int64_t user_id) {
  // Counts only subscribers that are still alive; expired entries left in the list are not
  // included.
  return snapshot(user_id).size();
}

}  // namespace hourloom::server::live
