// Bulk import rate: 50,000 entries in one POST /api/import/, as JSON and as CSV, each into a
// fresh account; then the export of them back, as JSON and as CSV. Wall time of each request
// over loopback HTTP (the server runs in this process, on a free port).
//   hourloom_import_bench [entries] [POSTGRES_URL]
// Runs on a fresh SQLite file, then, given an address of an empty PostgreSQL database, again on
// that (bench/import.sh makes a throw-away cluster).
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_client.hpp"
#include "hourloom/server/postgres.hpp"
#include "hourloom/server/server.hpp"

namespace http = boost::beast::http;
namespace json = boost::json;
using hourloom::bench::Client;
using hourloom::bench::Clock;

namespace {

// Formats epoch milliseconds as UTC ISO 8601 with a millisecond fraction. For example, 1,500 gives
// 1970-01-01T00:00:01.500Z. gmtime_r is the reentrant POSIX form.
std::string instant(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms % 1000));
  return buffer;
}

// Returns the 1-, 5- and 15-minute load figures, the first three fields of /proc/loadavg. They are
// printed around each engine's run so a busy machine shows beside the timings.
std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Imports and exports `count` entries in both formats on one engine; false on a failure.
bool run(const char* engine, const std::string& database, int count) {
  // Both engines use the same directory name; each run deletes it at its end, so the next run
  // starts empty.
  auto dir = std::filesystem::temp_directory_path() /
             ("hourloom-import-bench-" + std::to_string(::getpid()));
  hourloom::server::Config config;
  config.listen_port = 0;
  config.data_dir = dir;
  // An empty address leaves config.database at its default.
  if (!database.empty()) config.database = database;
  config.sample_data = false;
  hourloom::server::Server server(config);
  server.start();

  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  std::printf("%s (load average %s)\n", engine, load_average().c_str());
  bool ok = true;
  // Each format gets a new connection and a new account, so each export holds exactly that
  // format's `count` entries.
  for (const char* format : {"json", "csv"}) {
    Client client(server.port());
    client.token(
        hourloom::bench::sign_up(client, std::string("import-") + format + "@example.com"));
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
      names.push_back("Activity " + std::to_string(i));
      // The activities must exist first, because import rows name them.
      client.post("/api/activities/", json::object{{"name", names.back()}});
    }
    const bool csv = std::string(format) == "csv";
    std::string body = csv ? "activity,start_time,end_time\n" : "[";
    // Entries last 30 minutes and start 31 minutes apart. The first start is count × 31 min + 1 h
    // before `now`, so the last entry ends at now − 61 min.
    std::int64_t t = now - static_cast<std::int64_t>(count) * 31 * 60'000 - 3'600'000;
    for (int i = 0; i < count; ++i) {
      // Activities are assigned round robin over the ten names.
      const std::string& name = names[static_cast<std::size_t>(i) % names.size()];
      if (csv) {
        body += name + "," + instant(t) + "," + instant(t + 30 * 60'000) + "\n";
      } else {
        body += std::string(i ? "," : "") + "{\"activity\":\"" + name + "\",\"start_time\":\"" +
                instant(t) + "\",\"end_time\":\"" + instant(t + 30 * 60'000) + "\"}";
      }
      t += 31 * 60'000;
    }
    if (!csv) body += "]";
    // Only the request is timed, not building the body.
    auto t0 = Clock::now();
    auto answer =
        client.send(http::verb::post, "/api/import/", body, csv ? "text/csv" : "application/json");
    const double ms = hourloom::bench::ms(Clock::now() - t0);
    // Success means an object whose "imported" equals `count`. Anything else ends this engine's
    // loop and marks the run failed; non-2xx answers have already exited inside Client.
    if (!answer.is_object() || !answer.as_object().contains("imported") ||
        answer.at("imported").as_int64() != count) {
      std::fprintf(stderr, "import failed: %s\n", json::serialize(answer).c_str());
      ok = false;
      break;
    }
    // The columns are milliseconds, entries per second and body size in MiB. For example, 50,000
    // entries in 2,000 ms gives 25,000/s.
    std::printf("  %-20s %10.0f %14.0f %10.1f\n", (std::string("import, ") + format).c_str(), ms,
                count / (ms / 1000.0), static_cast<double>(body.size()) / (1024.0 * 1024.0));

    t0 = Clock::now();
    // The export is kept as raw text, so its byte size gives the MiB column.
    auto exported = client.text(http::verb::get, std::string("/api/export/?format=") + format);
    const double export_ms = hourloom::bench::ms(Clock::now() - t0);
    std::printf("  %-20s %10.0f %14.0f %10.1f\n", (std::string("export, ") + format).c_str(),
                export_ms, count / (export_ms / 1000.0),
                static_cast<double>(exported.size()) / (1024.0 * 1024.0));
    // Flushing shows each result before the next, possibly slow, step.
    std::fflush(stdout);
  }
  std::printf("  (load average after: %s)\n", load_average().c_str());
  server.stop();
  std::filesystem::remove_all(dir);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 50'000;
  const std::string postgres = argc > 2 ? argv[2] : "";
  // PostgreSQL support is switched on only when an address is given, before any server starts.
  if (!postgres.empty()) hourloom::server::enable_postgres();
  std::printf("hourloom import benchmark: %d entries per request\n", count);
  std::printf("  %-20s %10s %14s %10s\n", "request", "ms", "entries/s", "MiB");
  bool ok = run("SQLite", "", count);
  // Because run comes before `&& ok`, PostgreSQL is measured even after an SQLite failure.
  if (!postgres.empty()) ok = run("PostgreSQL", postgres, count) && ok;
  return ok ? 0 : 1;
}
