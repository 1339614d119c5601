#pragma once

#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "db/connection.hpp"
#include "db/engine.hpp"

namespace hourloom::server::db {

// The database shared by the server's threads. Readers run beside the one writer. Every write
// transaction of this process runs on the database's own writer thread, one after the other,
// so a request's read-check-write sequence is one transaction that no other request of this
// process can interleave with, and what a transaction announces leaves in commit order. Writers
// of other processes sharing a PostgreSQL database are kept apart by the database itself; a
// transaction they conflict with is run again.
class Database {
 public:
  explicit Database(std::unique_ptr<Engine> engine);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Runs `work` in a read transaction (a consistent snapshot) on a pooled connection.
  template <typename Work>
  auto read(Work&& work) {
    Lease lease(*this);
    return transaction(*lease, engine_->begin_read(), std::forward<Work>(work));
  }

  // Runs `work` in a write transaction on the writer thread and answers its result; any
  // exception rolls it back and reaches the caller. Called from another thread, it waits.
  template <typename Work>
  auto write(Work&& work) {
    if (on_writer()) return write_here(work);
    using Result = decltype(write_here(work));
    std::packaged_task<Result()> task([this, &work] { return write_here(work); });
    auto result = task.get_future();
    // Handed over by reference: this thread waits for it.
    run_on_writer([&task] { task(); });
    return result.get();
  }

  // Inside `write`: runs `action` on the writer thread right after the commit, before the next
  // transaction starts (nothing when the transaction rolls back). Events announced this way
  // reach everyone in commit order.
  void after_commit(std::function<void()> action) { after_commit_.push_back(std::move(action)); }

  // Whether signals reach other processes sharing the database (see `Engine`).
  bool shares_signals() const { return engine_->shares_signals(); }
  // Inside `write`: hands `message` to the signal handler of every process sharing the database
  // once the transaction commits, in commit order.
  void signal(std::string message);
  // Receives the signals; set before the first write.
  void on_signal(std::function<void(std::string_view)> handler);
  // Runs when signals from other processes may have been missed (a lost listening connection).
  void on_signals_lost(std::function<void()> handler) { on_lost_ = std::move(handler); }
  // No signal from other processes is handled after this returns.
  void stop_signals() { engine_->stop_listening(); }

  // Queues work on the writer thread.
  void run_on_writer(std::function<void()> work);
  // The writer thread, for work that must be ordered with the commits.
  boost::asio::thread_pool::executor_type writer() { return writer_.get_executor(); }
  bool on_writer() { return writer_.get_executor().running_in_this_thread(); }

  // Changes with every write transaction that may have changed data (of any process sharing the
  // database).
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
  Dialect dialect() const { return dialect_; }
  std::string describe() const { return engine_->describe(); }

 private:
  class Lease {
   public:
    explicit Lease(Database& db);
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    Connection& operator*() { return *conn_; }

   private:
    Database& db_;
    std::unique_ptr<Connection> conn_;
  };

  template <typename Work>
  auto write_here(Work& work) {
    std::lock_guard lock(write_mutex_);
    // Counted right after the commit and before anything is announced, so a client reloading
    // on an event never gets an answer cached under an older generation.
    struct Bump {
      std::atomic<std::uint64_t>& generation;
      ~Bump() { generation.fetch_add(1, std::memory_order_release); }
    };
    auto announce = [this] {
      auto actions = std::exchange(after_commit_, {});
      for (auto& action : actions) action();
    };
    const int attempts = engine_->write_attempts();
    for (int attempt = 1;; ++attempt) {
      after_commit_.clear();
      if (!writer_conn_ || !writer_conn_->healthy()) writer_conn_ = engine_->connect();
      try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&, Connection&>>) {
          {
            Bump bump{generation_};
            transaction(*writer_conn_, engine_->begin_write(), [&](Connection& conn) {
              work(conn);
              changed(conn);
            });
          }
          announce();
          return;
        } else {
          auto result = [&] {
            Bump bump{generation_};
            return transaction(*writer_conn_, engine_->begin_write(), [&](Connection& conn) {
              auto value = work(conn);
              changed(conn);
              return value;
            });
          }();
          announce();
          return result;
        }
      } catch (const DatabaseError& e) {
        if (!e.conflict() || attempt >= attempts) throw;
        back_off(attempt);
      }
    }
  }

  template <typename Work>
  static auto transaction(Connection& conn, const char* begin, Work&& work) {
    conn.execute(begin);
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<Work, Connection&>>) {
        work(conn);
        conn.execute("COMMIT");
      } else {
        auto result = work(conn);
        conn.execute("COMMIT");
        return result;
      }
    } catch (...) {
      rollback(conn);
      throw;
    }
  }

  // Tells other processes that this transaction may have changed data (their caches).
  void changed(Connection& conn);
  static void back_off(int attempt);
  static void rollback(Connection& conn) noexcept;
  void deliver(std::string_view message);

  std::unique_ptr<Engine> engine_;
  Dialect dialect_;
  std::atomic<std::uint64_t> generation_{0};
  std::mutex write_mutex_;
  std::unique_ptr<Connection> writer_conn_;
  std::vector<std::function<void()>> after_commit_;  // the writer thread's alone
  std::function<void(std::string_view)> on_signal_;
  std::function<void()> on_lost_;
  std::mutex pool_mutex_;
  std::condition_variable pool_freed_;
  std::size_t readers_open_ = 0;
  std::vector<std::unique_ptr<Connection>> idle_readers_;
  boost::asio::thread_pool writer_{1};
};

}  // namespace hourloom::server::db
