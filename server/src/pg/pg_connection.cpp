/*
 * Implements the database connection and cursor on libpq. SQL written with '?' placeholders is
 * translated to $N, prepared once per connection under a generated name, and cached by its
 * original text. A cursor keeps its parameter values as optional text, runs the prepared statement
 * on its first next(), walks the result row by row, and is cleared for reuse by reset. Every libpq
 * result passes through PgConnection::check, which frees a failed result and throws DatabaseError,
 * marking the SQLSTATEs that concurrent writers cause as conflicts. changes_ holds the
 * affected-row count of the latest command.
 */
#include "pg/pg_connection.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace hourloom::server::pg {

// Bare '?' are numbered left to right, while '?N' keeps its number: "a = ? AND b = ?3 AND c = ?"
// becomes "a = $1 AND b = $3 AND c = $2".
std::string to_postgres_parameters(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int next = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    // The quote character itself is copied; a doubled quote toggles twice and so leaves the state
    // as it was.
    if (c == '\'') quoted = !quoted;
    if (quoted || c != '?') {
      out += c;
      continue;
    }
    std::size_t digits = i + 1;
    while (digits < sql.size() && sql[digits] >= '0' && sql[digits] <= '9') ++digits;
    out += '$';
    if (digits > i + 1) {
      out.append(sql.substr(i + 1, digits - i - 1));
      i = digits - 1;
    } else {
      // The counter for bare '?' ignores explicit numbers, so mixing the two forms can give two
      // placeholders the same number.
      out += std::to_string(++next);
    }
  }
  return out;
}

bool is_conflict(std::string_view sqlstate) {
  return sqlstate == "40001" || sqlstate == "40P01" || sqlstate == "23505" || sqlstate == "23P01";
}

namespace {

// The highest parameter number in translated text.
int parameter_count(std::string_view sql) {
  int highest = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '\'') quoted = !quoted;
    if (quoted || sql[i] != '$') continue;
    int value = 0;
    // Parses the digits after '$'; a '$' without digits fails the parse and is skipped. "$1 ...
    // $3" gives 3, so the cursor keeps three value slots even though $2 never appears.
    auto [end, ec] = std::from_chars(sql.data() + i + 1, sql.data() + sql.size(), value);
    if (ec == std::errc()) highest = std::max(highest, value);
  }
  return highest;
}

// Trims trailing newlines and spaces; a null message becomes empty text.
std::string first_line(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

PgConnection::PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
  if (PQstatus(conn_) != CONNECTION_OK) {
    // PQconnectdb returns null only when it cannot allocate, hence the fixed message.
    std::string message = conn_ ? first_line(PQerrorMessage(conn_)) : "out of memory";
    PQfinish(conn_);
    throw db::DatabaseError("cannot connect to PostgreSQL: " + message);
  }
  // Notices ("already exists, skipping") are not for the server's log.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
  // Cursors are destroyed first because their destructors free results and they refer to this
  // connection, which PQfinish ends.
  cache_.clear();
  PQfinish(conn_);
}

PGresult* PgConnection::check(PGresult* result, std::string_view context) {
  // A null result counts as fatal, and its message is then taken from the connection.
  const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string message = std::string(context) + ": " +
                        first_line(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
  // The conflict flag and the message are taken before PQclear, because `state` points into the
  // result.
  const bool conflict = state && is_conflict(state);
  PQclear(result);
  throw db::DatabaseError(message, conflict);
}

void PgConnection::set_changes(PGresult* result) {
  const char* count = PQcmdTuples(result);
  // PQcmdTuples gives an empty string for commands without a row count, which becomes 0.
  changes_ = count && *count ? std::atoi(count) : 0;
}

void PgConnection::execute(const char* sql) {
  PGresult* result = check(PQexec(conn_, sql), "execute");
  set_changes(result);
  PQclear(result);
}

std::int64_t PgConnection::last_insert_id() {
  // lastval() fails when no sequence has been used in this session, and check then throws.
  PGresult* result = check(PQexec(conn_, "SELECT lastval()"), "lastval");
  std::int64_t id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
  PQclear(result);
  return id;
}

bool PgConnection::in_transaction() const {
  const auto status = PQtransactionStatus(conn_);
  // A failed transaction (INERROR) still counts, since it stays open until rolled back.
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

db::Cursor* PgConnection::prepare(std::string_view sql) {
  std::string key(sql);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  const std::string text = to_postgres_parameters(sql);
  // Names run s1, s2 and so on from the cache size; entries are only added, so each name is unique
  // on this connection.
  const std::string name = "s" + std::to_string(cache_.size() + 1);
  PQclear(check(PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr), "prepare"));
  // The value slots are sized from the highest $N in the translated text.
  auto cursor = std::make_unique<PgCursor>(*this, name, parameter_count(text));
  return cache_.emplace(std::move(key), std::move(cursor)).first->second.get();
}

PgCursor::~PgCursor() {
  PQclear(result_);
}

void PgCursor::set(int index, std::optional<std::string> value) {
  // Indexes start at 1; at() throws std::out_of_range for one outside the parameter count.
  values_.at(static_cast<std::size_t>(index - 1)) = std::move(value);
}

void PgCursor::bind_int64(int index, std::int64_t value) {
  set(index, std::to_string(value));
}

void PgCursor::bind_double(int index, double value) {
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same double, well within 32
  // characters.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  set(index, std::string(buffer, end));
}

void PgCursor::bind_text(int index, std::string_view value) {
  set(index, std::string(value));
}

void PgCursor::bind_null(int index) {
  set(index, std::nullopt);
}

// The first call runs the statement with the current bindings; later calls only move through the
// same result.
bool PgCursor::next() {
  if (!result_) {
    std::vector<const char*> values;
    values.reserve(values_.size());
    // An empty optional is passed as a null pointer, which libpq sends as SQL NULL.
    for (const auto& value : values_) values.push_back(value ? value->c_str() : nullptr);
    result_ =
        conn_.check(PQexecPrepared(conn_.handle(), name_.c_str(), static_cast<int>(values.size()),
                                   values.data(), nullptr, nullptr, 0),
                    "query");
    conn_.set_changes(result_);
    // Starting at -1 makes the first increment land on row 0.
    row_ = -1;
  }
  return ++row_ < PQntuples(result_);
}

bool PgCursor::is_null(int column) const {
  return PQgetisnull(result_, row_, column) != 0;
}

std::int64_t PgCursor::int64(int column) const {
  const char* value = PQgetvalue(result_, row_, column);
  // Boolean columns arrive in text form as "t" or "f" and are read as 1 or 0.
  if (value[0] == 't' && value[1] == '\0') return 1;  // booleans come as t and f
  if (value[0] == 'f' && value[1] == '\0') return 0;
  return std::strtoll(value, nullptr, 10);
}

double PgCursor::real(int column) const {
  return std::strtod(PQgetvalue(result_, row_, column), nullptr);
}

std::string PgCursor::text(int column) const {
  return std::string(PQgetvalue(result_, row_, column),
                     static_cast<std::size_t>(PQgetlength(result_, row_, column)));
}

void PgCursor::reset() {
  PQclear(result_);
  result_ = nullptr;
  row_ = -1;
  // The bindings are cleared as well, so the next run must bind every parameter again.
  for (auto& value : values_) value.reset();
}

}  // namespace hourloom::server::pg
