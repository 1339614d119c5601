// Timeline command latency and live-channel fan-out of the backend, over real loopback sockets.
//   start -> switch -> stop: p50/p99 per command at concurrency 1
//   fan-out: request sent -> frame received on every open connection of the user, with 1, 100
//            and 1000 connections, read by 4 client threads
// The server runs in this process (same code as hourloom-server) on a free port.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_client.hpp"
#include "hourloom/server/server.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace json = boost::json;
using hourloom::bench::Client;
using hourloom::bench::Clock;
using hourloom::bench::ms;
using hourloom::bench::percentiles;

namespace {

// Many live connections of one user, read by several client threads (each owns a share of the
// sockets and reads them as frames arrive); counts frames as they come.
class Listeners {
 public:
  // Gives each reader thread its own io_context and deals connections round-robin over them, so
  // 100 connections on 4 threads gives 25 each. Connect and handshake run blocking on the calling
  // thread, and every socket queues its first read before any context runs. That queued read is
  // what keeps each context's run() from returning at once for lack of work.
  Listeners(std::uint16_t port, const std::string& token, int count, int threads) {
    for (int t = 0; t < threads; ++t) contexts_.push_back(std::make_unique<asio::io_context>());
    for (int i = 0; i < count; ++i) {
      auto ws = std::make_shared<websocket::stream<beast::tcp_stream>>(
          *contexts_[static_cast<std::size_t>(i % threads)]);
      beast::get_lowest_layer(*ws).connect(
          asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
      ws->handshake("127.0.0.1", "/ws/time-tracking/?token=" + token);
      sockets_.push_back(ws);
      read(ws);
    }
    for (auto& ioc : contexts_) threads_.emplace_back([&ioc] { ioc->run(); });
  }
  // Each close is posted to the context that reads that socket, so it runs on the same thread as
  // its reads. The close fails the pending read, whose handler returns without queuing another.
  // The context then runs out of work and its thread ends, which is what lets the joins return.
  ~Listeners() {
    for (std::size_t i = 0; i < sockets_.size(); ++i) {
      auto ws = sockets_[i];
      asio::post(*contexts_[i % contexts_.size()], [ws] { beast::get_lowest_layer(*ws).close(); });
    }
    for (auto& t : threads_) t.join();
  }

  // Call this before the request goes out: a frame can arrive before the post returns. It stamps
  // the send time and expects one frame per socket. Frames that arrive while pending_ is zero are
  // not counted.
  void arm(Clock::time_point sent) {
    std::lock_guard lock(mutex_);
    sent_ = sent;
    pending_ = static_cast<int>(sockets_.size());
  }
  // Blocks until as many frames as there are sockets have arrived since the last arm.
  void wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }
  // Hands over every sample gathered so far and leaves the list empty for the next run.
  std::vector<double> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(samples_, {});
  }

 private:
  // The buffer is shared with the handler so it outlives the read. Each completed read records at
  // most one sample and then queues the next read, so a socket keeps one read outstanding until an
  // error ends the chain.
  void read(std::shared_ptr<websocket::stream<beast::tcp_stream>> ws) {
    auto buffer = std::make_shared<beast::flat_buffer>();
    ws->async_read(*buffer, [this, ws, buffer](beast::error_code ec, std::size_t) {
      // A failed read, such as the one the destructor's close causes, ends this socket's chain of
      // reads.
      if (ec) return;
      auto now = Clock::now();
      {
        std::lock_guard lock(mutex_);
        // One frame per expected delivery counts; the last one wakes wait().
        if (pending_ > 0) {
          samples_.push_back(ms(now - sent_));
          if (--pending_ == 0) done_.notify_all();
        }
      }
      read(ws);
    });
  }

  std::vector<std::unique_ptr<asio::io_context>> contexts_;
  std::vector<std::shared_ptr<websocket::stream<beast::tcp_stream>>> sockets_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable done_;
  Clock::time_point sent_;
  int pending_ = 0;
  std::vector<double> samples_;
};

}  // namespace

// Fan-out frames are read on this many threads, whatever the connection count.
constexpr int kReaderThreads = 4;

int main(int argc, char** argv) {
  // The round count is the first argument, or 200 if none is given; the fan-out phase uses a
  // quarter of it.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  // The open-file limit is raised to the hard limit. With 1000 connections, the client socket and
  // the server's socket both live in this one process.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);

  // The directory name includes the process id, so runs at the same time use separate data
  // directories.
  auto dir =
      std::filesystem::temp_directory_path() / ("hourloom-bench-" + std::to_string(::getpid()));
  hourloom::server::Config config;
  config.listen_port = 0;
  config.data_dir = dir;
  hourloom::server::Server server(config);
  server.start();

  Client client(server.port());
  // The access token from sign-up authorises the REST calls and is also passed as the token query
  // parameter of every live socket.
  auto auth = client.post("/api/auth/signup/", json::object{{"email", "bench@example.com"},
                                                            {"password", "bench-password"},
                                                            {"password_confirm", "bench-password"},
                                                            {"turnstile_token", "bench"}});
  std::string token = json::value_to<std::string>(auth.at("tokens").at("access"));
  client.token(token);
  auto a = client.post("/api/activities/", json::object{{"name", "A"}}).at("id").as_int64();
  auto b = client.post("/api/activities/", json::object{{"name", "B"}}).at("id").as_int64();

  std::printf("hourloom live benchmark, %d rounds, %u cores\n", rounds,
              std::thread::hardware_concurrency());
  std::vector<double> start_ms, switch_ms, stop_ms;
  // Each round starts an entry on A, switches to B, then stops, so every round begins with nothing
  // running. Each command is timed from the end of the one before.
  for (int i = 0; i < rounds; ++i) {
    auto t0 = Clock::now();
    client.post("/api/time-tracking/start/", json::object{{"activity_id", a}});
    auto t1 = Clock::now();
    client.post("/api/time-tracking/switch/", json::object{{"activity_id", b}});
    auto t2 = Clock::now();
    client.post("/api/time-tracking/stop/");
    auto t3 = Clock::now();
    start_ms.push_back(ms(t1 - t0));
    switch_ms.push_back(ms(t2 - t1));
    stop_ms.push_back(ms(t3 - t2));
  }
  std::printf("%-28s %9s %9s\n", "command (concurrency 1)", "p50 ms", "p99 ms");
  for (auto [name, samples] :
       {std::pair{"start", &start_ms}, {"switch", &switch_ms}, {"stop", &stop_ms}}) {
    auto p = percentiles(*samples);
    std::printf("%-28s %9.2f %9.2f\n", name, p.p50, p.p99);
  }

  std::printf("%-28s %9s %9s\n", "fan-out (request -> frame)", "p50 ms", "p99 ms");
  std::printf("(frames read by %d client threads)\n", kReaderThreads);
  // Each connection count gets new Listeners. Their destructor closes the sockets at the end of
  // the iteration, before the next count opens its own.
  for (int connections : {1, 100, 1000}) {
    Listeners listeners(server.port(), token, connections, kReaderThreads);
    // With 200 rounds this gives 50 fan-out rounds of one start and one stop each. At 1000
    // connections that is 100 requests and 100,000 samples. The result is never fewer than 10.
    const int fan_rounds = std::max(10, rounds / 4);
    for (int i = 0; i < fan_rounds; ++i) {
      // Starts and stops alternate, so the command is always the opposite of the current state.
      // Each request waits for one frame per connection before the next one is armed.
      for (bool starting : {true, false}) {
        listeners.arm(Clock::now());
        if (starting) {
          client.post("/api/time-tracking/start/", json::object{{"activity_id", a}});
        } else {
          client.post("/api/time-tracking/stop/");
        }
        listeners.wait();
      }
    }
    auto p = percentiles(listeners.take());
    std::printf("%-28s %9.2f %9.2f\n", (std::to_string(connections) + " connections").c_str(),
                p.p50, p.p99);
  }
  server.stop();
  std::filesystem::remove_all(dir);
  return 0;
}
