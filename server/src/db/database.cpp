#include "db/database.hpp"

#include "db/migrations.hpp"

namespace hourloom::server::db {

Database::Database(std::filesystem::path path)
    : path_(std::move(path)), writer_conn_(std::make_unique<Connection>(path_)) {
  migrate(*writer_conn_);
}

Database::~Database() {
  // Writes already queued finish before the connections close.
  writer_.join();
}

Database::Lease::Lease(Database& db) : db_(db) {
  {
    std::lock_guard lock(db_.pool_mutex_);
    if (!db_.idle_readers_.empty()) {
      conn_ = std::move(db_.idle_readers_.back());
      db_.idle_readers_.pop_back();
    }
  }
  if (!conn_) conn_ = std::make_unique<Connection>(db_.path_);
}

Database::Lease::~Lease() {
  std::lock_guard lock(db_.pool_mutex_);
  db_.idle_readers_.push_back(std::move(conn_));
}

void Database::run_on_writer(std::function<void()> work) {
  boost::asio::post(writer_, std::move(work));
}

std::unique_ptr<Database::Snapshot> Database::snapshot() {
  return std::make_unique<Snapshot>(*this);
}

Database::Snapshot::Snapshot(Database& db) : lease_(db) {
  conn().execute("BEGIN DEFERRED");
}

Database::Snapshot::~Snapshot() {
  rollback(conn());
}

void Database::rollback(Connection& conn) noexcept {
  if (!sqlite3_get_autocommit(conn.handle())) {
    sqlite3_exec(conn.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace hourloom::server::db
