#pragma once

#include <atomic>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "db/sqlite.hpp"

namespace hourloom::server::db {

// The database file shared by the server's threads. WAL lets readers run beside the one writer.
// Every write transaction runs on the database's own writer thread, one after the other, so a
// request's read-check-write sequence is one transaction that no other request can interleave
// with, and what a transaction announces leaves in commit order.
class Database {
 public:
  explicit Database(std::filesystem::path path);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Runs `work` in a read transaction (a consistent snapshot) on a pooled connection.
  template <typename Work>
  auto read(Work&& work) {
    Lease lease(*this);
    return transaction(*lease, "BEGIN DEFERRED", std::forward<Work>(work));
  }

  // A read transaction held open across calls, for a long answer read in pieces; used by one
  // thread at a time. Ending it gives the connection back.
  class Snapshot;
  std::unique_ptr<Snapshot> snapshot();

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

  // Queues work on the writer thread.
  void run_on_writer(std::function<void()> work);
  // The writer thread, for work that must be ordered with the commits.
  boost::asio::thread_pool::executor_type writer() { return writer_.get_executor(); }
  bool on_writer() { return writer_.get_executor().running_in_this_thread(); }

  // Changes with every write transaction of this process.
  std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
  const std::filesystem::path& path() const { return path_; }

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
    after_commit_.clear();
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
    if constexpr (std::is_void_v<std::invoke_result_t<Work&, Connection&>>) {
      {
        Bump bump{generation_};
        transaction(*writer_conn_, "BEGIN IMMEDIATE", work);
      }
      announce();
    } else {
      auto result = [&] {
        Bump bump{generation_};
        return transaction(*writer_conn_, "BEGIN IMMEDIATE", work);
      }();
      announce();
      return result;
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

  static void rollback(Connection& conn) noexcept;

  std::filesystem::path path_;
  std::atomic<std::uint64_t> generation_{0};
  std::mutex write_mutex_;
  std::unique_ptr<Connection> writer_conn_;
  std::vector<std::function<void()>> after_commit_;  // the writer thread's alone
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> idle_readers_;
  boost::asio::thread_pool writer_{1};
};

class Database::Snapshot {
 public:
  explicit Snapshot(Database& db);
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  ~Snapshot();
  Connection& conn() { return *lease_; }

 private:
  Lease lease_;
};

}  // namespace hourloom::server::db
