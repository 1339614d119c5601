#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace hourloom::server::live {

// One open live connection, as the hub sees it.
class Subscriber {
 public:
  virtual ~Subscriber() = default;
  virtual void deliver(std::shared_ptr<const std::string> frame) = 0;
  virtual void close() = 0;
  virtual std::int64_t session_id() const = 0;
};

// The open live connections of every user. A message is written out once and handed to each
// connection of its user; delivery happens outside the lock and never waits for a socket.
class Hub {
 public:
  void join(std::int64_t user_id, const std::shared_ptr<Subscriber>& subscriber);
  void leave(std::int64_t user_id, const Subscriber* subscriber);

  void broadcast(std::int64_t user_id, const boost::json::object& message);
  void broadcast(std::int64_t user_id, std::shared_ptr<const std::string> frame);
  // Closes the connections opened with these sign-in sessions (revoked sessions).
  void close_sessions(const std::vector<std::int64_t>& session_ids);
  void close_user(std::int64_t user_id);
  // Closes every connection (clients reconnect and read the current state afresh).
  void close_all();
  std::size_t connection_count(std::int64_t user_id);

 private:
  std::vector<std::shared_ptr<Subscriber>> snapshot(std::int64_t user_id);

  std::mutex mutex_;
  std::unordered_map<std::int64_t, std::vector<std::weak_ptr<Subscriber>>> users_;
};

}  // namespace hourloom::server::live
