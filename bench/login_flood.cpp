// A bystander's reads during a log-in flood: 32 clients post log-ins (each a password hash and a
// new session) as fast as they are answered, while another user reads the running entry every
// 5 ms. The bystander's latency is measured alone first, then during the flood.
// The server runs in this process (same code as hourloom-server) on a free port.
#include <unistd.h>

#include <atomic>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_client.hpp"
#include "hourloom/server/server.hpp"

namespace http = boost::beast::http;
namespace json = boost::json;
using hourloom::bench::Client;
using hourloom::bench::Clock;

namespace {

// Flood clients and flood accounts: one account per client.
constexpr int kFlood = 32;

// Times one GET of the current entry at a time, with a 5 ms pause after each, until the duration
// ends. A sample covers only the request, not the pause.
std::vector<double> bystander(std::uint16_t port, const std::string& token,
                              std::chrono::seconds duration) {
  Client client(port);
  client.token(token);
  std::vector<double> samples;
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) {
    auto t0 = Clock::now();
    client.call(http::verb::get, "/api/time-tracking/current/");
    samples.push_back(hourloom::bench::ms(Clock::now() - t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  // Both phases, alone and during the flood, run for this many seconds: the first argument, or 10
  // if none is given.
  const auto duration = std::chrono::seconds(argc > 1 ? std::atoi(argv[1]) : 10);
  auto dir = std::filesystem::temp_directory_path() /
             ("hourloom-flood-bench-" + std::to_string(::getpid()));
  hourloom::server::Config config;
  config.listen_port = 0;
  config.data_dir = dir;
  // Accounts are created with no sample data.
  config.sample_data = false;
  hourloom::server::Server server(config);
  server.start();

  Client setup(server.port());
  // Each flood client logs in to its own account with the right password. So the per-address
  // attempt count is reset after every answer and never refuses it.
  const std::string reader = hourloom::bench::sign_up(setup, "bystander@example.com");
  for (int i = 0; i < kFlood; ++i) {
    hourloom::bench::sign_up(setup, "flood" + std::to_string(i) + "@example.com");
  }

  // Baseline first, with nothing else loading the server.
  auto quiet = hourloom::bench::percentiles(bystander(server.port(), reader, duration));

  std::atomic<bool> flooding{true};
  std::atomic<long> logins{0};
  std::vector<std::thread> flood;
  for (int i = 0; i < kFlood; ++i) {
    // Each thread has its own client and posts log-ins back to back until the flag drops. A log-in
    // is counted only after its answer arrives.
    flood.emplace_back([&, i] {
      Client client(server.port());
      const json::object body{{"email", "flood" + std::to_string(i) + "@example.com"},
                              {"password", "bench-password"}};
      while (flooding) {
        client.post("/api/auth/login/", body);
        ++logins;
      }
    });
  }
  // The clock starts after all flood threads are created. The elapsed time then covers the loaded
  // phase plus the join of the threads.
  const auto t0 = Clock::now();
  auto loaded = hourloom::bench::percentiles(bystander(server.port(), reader, duration));
  flooding = false;
  for (auto& t : flood) t.join();
  const double seconds = hourloom::bench::ms(Clock::now() - t0) / 1000.0;

  std::printf("hourloom log-in flood: %d clients, %lld s, %u cores\n", kFlood,
              static_cast<long long>(duration.count()), std::thread::hardware_concurrency());
  std::printf("%-36s %9s %9s %9s\n", "bystander GET time-tracking/current/", "p50 ms", "p95 ms",
              "p99 ms");
  std::printf("%-36s %9.2f %9.2f %9.2f\n", "alone", quiet.p50, quiet.p95, quiet.p99);
  std::printf("%-36s %9.2f %9.2f %9.2f\n", "during the flood", loaded.p50, loaded.p95, loaded.p99);
  // The atomic count is read once and divided by the elapsed seconds, giving log-ins per second
  // over the whole flood.
  std::printf("log-ins answered during the flood: %.1f per second\n", logins / seconds);
  server.stop();
  std::filesystem::remove_all(dir);
  return 0;
}
