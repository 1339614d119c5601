#include "db/database.hpp"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace hourloom::server::db {

Database::Database(std::unique_ptr<Engine> engine)
    : engine_(std::move(engine)), writer_conn_(engine_->connect()) {
  dialect_ = writer_conn_->dialect();
  engine_->migrate(*writer_conn_);
}

Database::~Database() {
  engine_->stop_listening();
  // Writes already queued finish before the connections close.
  writer_.join();
}

void Database::on_signal(std::function<void(std::string_view)> handler) {
  on_signal_ = std::move(handler);
  if (engine_->shares_signals()) {
    engine_->listen([this](std::string_view message) { deliver(message); },
                    [this] {
                      generation_.fetch_add(1, std::memory_order_release);
                      if (on_lost_) on_lost_();
                    });
  }
}

void Database::signal(std::string message) {
  if (engine_->shares_signals()) {
    engine_->send_signal(*writer_conn_, message);
  } else {
    after_commit([this, message = std::move(message)] { deliver(message); });
  }
}

void Database::deliver(std::string_view message) {
  if (message == "g") {
    // Another process (or this one) committed: cached answers may be stale.
    generation_.fetch_add(1, std::memory_order_release);
    return;
  }
  generation_.fetch_add(1, std::memory_order_release);
  if (on_signal_) on_signal_(message);
}

void Database::changed(Connection& conn) {
  if (engine_->shares_signals()) engine_->send_signal(conn, "g");
}

void Database::back_off(int attempt) {
  // A short, growing, jittered pause lets the transaction that won finish first.
  thread_local std::minstd_rand random{std::random_device{}()};
  const int ceiling = std::min(50, 2 << std::min(attempt, 5));
  std::this_thread::sleep_for(
      std::chrono::milliseconds(1 + static_cast<int>(random() % static_cast<unsigned>(ceiling))));
}

Database::Lease::Lease(Database& db) : db_(db) {
  const std::size_t limit = db_.engine_->read_connections();
  {
    std::unique_lock lock(db_.pool_mutex_);
    if (limit) {
      db_.pool_freed_.wait(lock,
                           [&] { return !db_.idle_readers_.empty() || db_.readers_open_ < limit; });
    }
    if (!db_.idle_readers_.empty()) {
      conn_ = std::move(db_.idle_readers_.back());
      db_.idle_readers_.pop_back();
      return;
    }
    ++db_.readers_open_;
  }
  try {
    conn_ = db_.engine_->connect();
  } catch (...) {
    std::lock_guard lock(db_.pool_mutex_);
    --db_.readers_open_;
    db_.pool_freed_.notify_one();
    throw;
  }
}

Database::Lease::~Lease() {
  std::lock_guard lock(db_.pool_mutex_);
  if (conn_->healthy()) {
    db_.idle_readers_.push_back(std::move(conn_));
  } else {
    --db_.readers_open_;  // a lost connection is replaced by a fresh one on demand
  }
  db_.pool_freed_.notify_one();
}

void Database::run_on_writer(std::function<void()> work) {
  boost::asio::post(writer_, std::move(work));
}

void Database::rollback(Connection& conn) noexcept {
  try {
    if (conn.in_transaction()) conn.execute("ROLLBACK");
  } catch (...) {
    // A connection that cannot roll back is lost; it is dropped when it is next looked at.
  }
}

}  // namespace hourloom::server::db
