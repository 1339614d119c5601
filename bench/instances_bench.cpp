// Timeline commands at concurrency 32 against one SQLite instance, one PostgreSQL instance and
// two PostgreSQL instances sharing one database, side by side in one run:
//   hourloom_instances_bench SECONDS POSTGRES_URL_1 POSTGRES_URL_2
// Two empty PostgreSQL databases are needed (bench/instances.sh makes a throw-away cluster).
// Each of 32 clients has an account of its own and switches between two activities (every
// tenth command a stop); clients of the two-instance run alternate between the instances.
#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_client.hpp"
#include "hourloom/server/postgres.hpp"
#include "hourloom/server/server.hpp"

namespace json = boost::json;
using hourloom::bench::Client;
using hourloom::bench::Clock;
using hourloom::bench::ms;
using hourloom::bench::percentiles;

namespace {

// This is the number of concurrent client threads, each with its own account and connection.
constexpr int kClients = 32;

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Starts `count` servers on one database: a shared SQLite file in a fresh mkdtemp directory, or
// the given PostgreSQL address. Each server gets its own data subdirectory but the same secret key
// file.
struct Instances {
  std::filesystem::path dir;
  std::vector<std::unique_ptr<hourloom::server::Server>> servers;

  Instances(const std::string& database, int count) {
    char pattern[] = "/tmp/hourloom-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    for (int i = 0; i < count; ++i) {
      hourloom::server::Config config;
      config.listen_port = 0;
      config.data_dir = dir / std::to_string(i);
      config.database =
          database.empty() ? dir / "hourloom.sqlite3" : std::filesystem::path(database);
      config.secret_key_file = dir / "secret.key";  // shared: tokens work on every instance
      config.sample_data = false;
      servers.push_back(std::make_unique<hourloom::server::Server>(config));
      servers.back()->start();
    }
  }
  // The servers are released before the directory holding their files is removed.
  ~Instances() {
    servers.clear();
    std::filesystem::remove_all(dir);
  }
};

void run(const char* name, const std::string& database, int instances, int seconds) {
  Instances setup(database, instances);
  struct Account {
    std::string token;
    std::int64_t x, y;
  };
  std::vector<Account> accounts;
  {
    // Accounts are created serially through the first instance before timing starts. This client
    // is closed when the block ends.
    Client client(setup.servers[0]->port());
    for (int i = 0; i < kClients; ++i) {
      Account account;
      account.token =
          hourloom::bench::sign_up(client, "bench" + std::to_string(i) + "@example.com");
      client.token(account.token);
      account.x = client.post("/api/activities/", json::object{{"name", "X"}}).at("id").as_int64();
      account.y = client.post("/api/activities/", json::object{{"name", "Y"}}).at("id").as_int64();
      accounts.push_back(account);
    }
  }
  const std::string load_before = load_average();
  std::mutex mutex;
  std::vector<double> samples;
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  const auto started = Clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    // Each thread opens its own connection and captures its index by value; everything else is
    // captured by reference.
    threads.emplace_back([&, i] {
      // With two instances, even-numbered clients use the first server and odd-numbered ones the
      // second.
      const auto& server = setup.servers[static_cast<std::size_t>(i % instances)];
      Client client(server->port());
      const Account& account = accounts[static_cast<std::size_t>(i)];
      client.token(account.token);
      std::vector<double> mine;
      // A request still in flight at the deadline completes and is counted.
      for (int n = 0; Clock::now() < until; ++n) {
        const auto t0 = Clock::now();
        // Command 9, 19, 29 and so on is a stop. The others switch to X on even n and Y on odd n:
        // n = 8 gives X, 9 stop, 10 X.
        if (n % 10 == 9) {
          client.post("/api/time-tracking/stop/");
        } else {
          client.post("/api/time-tracking/switch/",
                      json::object{{"activity_id", n % 2 ? account.y : account.x}});
        }
        mine.push_back(ms(Clock::now() - t0));
      }
      // Samples are merged once per thread under the mutex, so the timed loop never takes a lock.
      std::lock_guard lock(mutex);
      samples.insert(samples.end(), mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  // Throughput is answers divided by wall time, including the wait for the slowest thread to
  // finish its last request.
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  auto p = percentiles(samples);
  std::printf("%-26s %8.2f %8.2f %10.0f   %s -> %s\n", name, p.p50, p.p99,
              static_cast<double>(samples.size()) / elapsed, load_before.c_str(),
              load_average().c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s SECONDS POSTGRES_URL_1 POSTGRES_URL_2\n", argv[0]);
    return 2;
  }
  hourloom::server::enable_postgres();
  // The duration is at least one second.
  const int seconds = std::max(1, std::atoi(argv[1]));
  std::printf(
      "timeline commands (switch, every tenth a stop), %d clients, %d s per setup, %u cores\n",
      kClients, seconds, std::thread::hardware_concurrency());
  std::printf("%-26s %8s %8s %10s   %s\n", "setup", "p50 ms", "p99 ms", "answers/s",
              "load average before -> after");
  // Each setup builds and tears down its own instances; the PostgreSQL runs need separate empty
  // databases.
  run("SQLite, one instance", "", 1, seconds);
  run("PostgreSQL, one instance", argv[2], 1, seconds);
  run("PostgreSQL, two instances", argv[3], 2, seconds);
  return 0;
}
