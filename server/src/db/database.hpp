#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "db/sqlite.hpp"

namespace hourloom::server::db {

// The database file shared by the server's worker threads. WAL lets readers run beside the one
// writer; writes are serialised here so a request's read-check-write sequence is one
// transaction that no other request can interleave with.
class Database {
 public:
  explicit Database(std::filesystem::path path);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs `work` in a read transaction (a consistent snapshot) on a pooled connection.
  template <typename Work>
  auto read(Work&& work) {
    Lease lease(*this);
    return transaction(*lease, "BEGIN DEFERRED", std::forward<Work>(work));
  }

  // Runs `work` in the one write transaction; any exception rolls it back.
  template <typename Work>
  auto write(Work&& work) {
    std::lock_guard lock(write_mutex_);
    // Counted after the commit (the guard outlives the transaction), so an answer cached under
    // an older generation is never mistaken for a fresh one.
    struct Bump {
      std::atomic<std::uint64_t>& generation;
      ~Bump() { generation.fetch_add(1, std::memory_order_release); }
    } bump{generation_};
    return transaction(*writer_, "BEGIN IMMEDIATE", std::forward<Work>(work));
  }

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
  std::unique_ptr<Connection> writer_;
  std::mutex pool_mutex_;
  std::vector<std::unique_ptr<Connection>> idle_readers_;
};

}  // namespace hourloom::server::db
