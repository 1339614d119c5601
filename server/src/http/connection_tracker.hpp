#pragma once

#include <memory>
#include <mutex>
#include <set>

namespace hourloom::server::http {

// Something with an open connection that must end when the server stops.
class Stoppable {
 public:
  virtual ~Stoppable() = default;
  // Called from any thread; implementations hop onto their own executor.
  virtual void stop() = 0;
};

// Remembers open connections (weakly) so a stop can reach every one of them.
class ConnectionTracker {
 public:
  void add(const std::shared_ptr<Stoppable>& connection) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      connection->stop();
      return;
    }
    connections_.insert(connection);
  }
  void remove(const std::shared_ptr<Stoppable>& connection) {
    std::lock_guard lock(mutex_);
    connections_.erase(connection);
  }
  void stop_all() {
    std::set<std::weak_ptr<Stoppable>, std::owner_less<>> connections;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      connections.swap(connections_);
    }
    for (const auto& weak : connections) {
      if (auto connection = weak.lock()) connection->stop();
    }
  }

 private:
  std::mutex mutex_;
  bool stopping_ = false;
  std::set<std::weak_ptr<Stoppable>, std::owner_less<>> connections_;
};

}  // namespace hourloom::server::http
