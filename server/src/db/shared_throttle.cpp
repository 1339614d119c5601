#include "db/shared_throttle.hpp"

namespace hourloom::server::db {

std::int64_t SharedThrottle::acquire(const std::string& key, std::int64_t now_ms) {
  const std::string scoped = scope_ + key;
  return db_.write([&](Connection& conn) -> std::int64_t {
    // Attempts on one key take turns; the transaction's isolation covers the rest.
    if (conn.dialect() == Dialect::kPostgres) {
      conn.query("SELECT pg_advisory_xact_lock(hashtext(?))", scoped).run();
    }
    conn.run("DELETE FROM throttle_hits WHERE key = ? AND at <= ?", scoped, now_ms - window_ms_);
    // Keys nobody tries again are swept now and then, so the table cannot grow without bound.
    if (now_ms - last_sweep_ms_.load() > window_ms_) {
      last_sweep_ms_ = now_ms;
      conn.run("DELETE FROM throttle_hits WHERE key LIKE ? AND at <= ?", scope_ + "%",
               now_ms - window_ms_);
    }
    auto s = conn.query("SELECT COUNT(*), MIN(at) FROM throttle_hits WHERE key = ?", scoped);
    s.next();
    const std::int64_t count = s.int64(0);
    if (count >= limit_) return std::max<std::int64_t>(1, s.int64(1) + window_ms_ - now_ms);
    conn.run("INSERT INTO throttle_hits (key, at) VALUES (?, ?)", scoped, now_ms);
    return 0;
  });
}

void SharedThrottle::reset(const std::string& key) {
  db_.write(
      [&](Connection& conn) { conn.run("DELETE FROM throttle_hits WHERE key = ?", scope_ + key); });
}

}  // namespace hourloom::server::db
