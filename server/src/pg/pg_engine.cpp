/*
 * Provides the PostgreSQL engine that enable_postgres registers. It opens PgConnections from the
 * URL, supplies the transaction-begin statements and the retry count, and shares signals between
 * instances through LISTEN/NOTIFY on one channel. A short message travels as the notification
 * payload; a longer one is stored in long_signals, and the payload carries "@" and the row id.
 * listen opens a listening connection, then starts a thread that polls its socket, reconnects
 * after a failure, calls lost after any gap and resolves "@" payloads before calling deliver.
 * stop_listening sets the atomic flag and joins the thread.
 */
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "db/engine.hpp"
#include "hourloom/server/postgres.hpp"
#include "pg/pg_connection.hpp"
#include "pg/pg_migrations.hpp"
#include "util/log.hpp"

namespace hourloom::server::pg {
namespace {

constexpr const char* kChannel = "hourloom";
// A notification's payload holds a little under 8000 bytes; longer signals go through a table.
constexpr std::size_t kLongSignal = 7000;
// Ten minutes in milliseconds; older rows are deleted each time a long signal is sent.
constexpr std::int64_t kLongSignalKeepMs = 10 * 60 * 1000;

std::int64_t wall_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class PgEngine final : public db::Engine {
 public:
  // A pool size of 0 becomes one read connection.
  PgEngine(std::string url, std::size_t pool) : url_(std::move(url)), pool_(pool ? pool : 1) {}
  ~PgEngine() override { stop_listening(); }

  std::unique_ptr<db::Connection> connect() override {
    return std::make_unique<PgConnection>(url_);
  }
  void migrate(db::Connection& conn) override { pg::migrate(conn); }
  const char* begin_read() const override {
    return "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY";
  }
  // Transactions of concurrent instances behave as if run one after the other; the one that
  // loses is run again.
  const char* begin_write() const override { return "BEGIN ISOLATION LEVEL SERIALIZABLE"; }
  int write_attempts() const override { return 20; }
  std::size_t read_connections() const override { return pool_; }
  bool shares_signals() const override { return true; }
  std::string describe() const override { return db::describe_location(url_); }

  void send_signal(db::Connection& conn, std::string_view message) override {
    if (message.size() <= kLongSignal) {
      // Channel and payload go as parameters, so the message needs no quoting.
      conn.query("SELECT pg_notify(?, ?)", kChannel, message).run();
      return;
    }
    const std::int64_t now = wall_ms();
    conn.run("DELETE FROM long_signals WHERE created_at < ?", now - kLongSignalKeepMs);
    conn.run("INSERT INTO long_signals (message, created_at) VALUES (?, ?)", message, now);
    // The payload becomes "@" and the new row's id, for example "@42".
    conn.query("SELECT pg_notify(?, ?)", kChannel, "@" + std::to_string(conn.last_insert_id()))
        .run();
  }

  void listen(std::function<void(std::string_view)> deliver, std::function<void()> lost) override {
    // Any previous listener thread is joined before the flag is cleared; clearing it first would
    // leave that thread running.
    stop_listening();
    stopping_ = false;
    // Listening starts before this returns, so nothing committed afterwards is missed.
    auto conn = open_listener();
    // The thread captures `this`; the destructor calls stop_listening and joins it before the
    // members go away.
    listener_ = std::thread(
        [this, conn = std::move(conn), deliver = std::move(deliver),
         lost = std::move(lost)]() mutable { run_listener(std::move(conn), deliver, lost); });
  }

  void stop_listening() override {
    stopping_ = true;
    if (listener_.joinable()) listener_.join();
  }

 private:
  std::unique_ptr<PgConnection> open_listener() {
    auto conn = std::make_unique<PgConnection>(url_);
    conn->execute((std::string("LISTEN ") + kChannel).c_str());
    return conn;
  }

  void run_listener(std::unique_ptr<PgConnection> conn,
                    const std::function<void(std::string_view)>& deliver,
                    const std::function<void()>& lost) {
    // The flag is checked after each poll, which waits at most 200 ms, or after a 500 ms reconnect
    // pause, which bounds how long stop_listening waits.
    while (!stopping_) {
      if (!conn || !conn->healthy()) {
        conn.reset();
        try {
          conn = open_listener();
          util::log_info("database notifications: listening again");
        } catch (const std::exception& e) {
          util::log_error(std::string("database notifications: ") + e.what());
          // Retries the connection every half second until it opens or the listener is stopped.
          std::this_thread::sleep_for(std::chrono::milliseconds(500));
          continue;
        }
        // Whatever was committed while nobody listened is gone: let everyone reload.
        lost();
      }
      pollfd fd{PQsocket(conn->handle()), POLLIN, 0};
      // A poll error such as an interrupted call just loops; a plain time-out falls through, and
      // PQconsumeInput then reads nothing.
      if (::poll(&fd, 1, 200) < 0) continue;
      if (!PQconsumeInput(conn->handle())) {
        util::log_error(std::string("database notifications lost: ") +
                        PQerrorMessage(conn->handle()));
        conn.reset();
        continue;
      }
      // Drains every notification that the last read brought in.
      while (PGnotify* note = PQnotifies(conn->handle())) {
        std::string message = note->extra;
        PQfreemem(note);
        try {
          // An id that does not parse makes stoll throw, which is logged below.
          if (!message.empty() && message[0] == '@') {
            auto s = conn->query("SELECT message FROM long_signals WHERE id = ?",
                                 static_cast<std::int64_t>(std::stoll(message.substr(1))));
            // A row already deleted after the keep window is skipped, and the loop moves on to the
            // next notification.
            if (!s.next()) continue;
            message = s.text(0);
          }
          deliver(message);
        } catch (const std::exception& e) {
          util::log_error(std::string("database notification failed: ") + e.what());
        }
      }
    }
  }

  std::string url_;
  std::size_t pool_;
  std::atomic<bool> stopping_{false};
  std::thread listener_;
};

std::unique_ptr<db::Engine> make_engine(const std::string& url, const db::EngineOptions& options) {
  return std::make_unique<PgEngine>(url, options.pool_size);
}

}  // namespace
}  // namespace hourloom::server::pg

namespace hourloom::server {

void enable_postgres() {
  db::register_postgres_engine(&pg::make_engine);
}

}  // namespace hourloom::server
