// The server under concurrent load: live readers under a storm of writes, and other users
// during a flood of log-ins. Each case runs several rounds; nothing here measures time.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/websocket.hpp>
#include <functional>
#include <istream>
#include <set>
#include <thread>

#include "support/accounts.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"
#include "support/ws_client.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;
namespace asio = boost::asio;
namespace beast = boost::beast;

std::int64_t id_of(const json::value& entry) {
  return entry.as_object().at("id").as_int64();
}

// 16 threads switch one user's tracking while three connections of that user read the live
// channel as fast as they can.
TEST(LiveUnderWriteLoad, ReadersKeepUpAndSeeEveryEventInCommitOrder) {
  TestServer server;
  HttpClient client(server.port());
  for (int round = 0; round < 3; ++round) {
    Account account = sign_up(client);
    std::vector<std::int64_t> activities;
    for (const char* name : {"A", "B", "C"}) {
      activities.push_back(
          client.post("/api/activities/", json::object{{"name", name}}, account.access)
              .json.at("id")
              .as_int64());
    }
    std::vector<std::unique_ptr<WsClient>> readers;
    for (int i = 0; i < 3; ++i) {
      readers.push_back(std::make_unique<WsClient>(server.port(), account.access));
      ASSERT_TRUE(readers.back()->open());
    }

    constexpr int kThreads = 16, kSwitches = 120;
    std::mutex mutex;
    std::set<std::int64_t> started;  // every entry a switch answered as running
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        HttpClient c(server.port());
        for (int i = 0; i < kSwitches; ++i) {
          auto r = c.post("/api/time-tracking/switch/",
                          json::object{{"activity_id", activities[(t + i) % 3]}}, account.access);
          if (r.status != 200) {
            ++failures;
            continue;
          }
          std::lock_guard lock(mutex);
          started.insert(id_of(r.json.at("new_entry")));
        }
      });
    }
    for (auto& t : threads) t.join();
    ASSERT_EQ(failures, 0);

    // Each entry that was started was announced once, to every connection, in the order of the
    // commits: every switch ends the entry the one before it started.
    std::vector<std::vector<std::int64_t>> seen(readers.size());
    for (std::size_t r = 0; r < readers.size(); ++r) {
      std::int64_t previous = 0;
      while (seen[r].size() < started.size()) {
        auto message = readers[r]->next(std::chrono::seconds(30));
        ASSERT_TRUE(message) << "connection " << r << " got " << seen[r].size() << " of "
                             << started.size() << " events, then nothing (dropped?)";
        const auto type = message->at("type").as_string();
        if (type == "tracking_started") {
          EXPECT_EQ(previous, 0) << "connection " << r;
          previous = id_of(message->at("entry"));
        } else {
          ASSERT_EQ(type, "tracking_switched") << json::serialize(*message);
          EXPECT_EQ(id_of(message->at("old_entry")), previous)
              << "connection " << r << ": event " << seen[r].size() << " out of commit order";
          previous = id_of(message->at("new_entry"));
        }
        seen[r].push_back(previous);
      }
      EXPECT_FALSE(readers[r]->wait_closed(std::chrono::milliseconds(0))) << "connection " << r;
    }
    EXPECT_EQ(std::set<std::int64_t>(seen[0].begin(), seen[0].end()), started);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
  }
}

// A connection whose reader has stopped is dropped once its socket has taken nothing for the
// stall limit (shortened here) while frames wait; the user's other connections stay.
TEST(LiveUnderWriteLoad, AConnectionWhoseSocketStopsDrainingIsDropped) {
  server::Config config;
  config.live_stall_limit = std::chrono::milliseconds(500);
  TestServer server(config);
  HttpClient client(server.port());
  Account account = sign_up(client);
  auto activity = client.post("/api/activities/", json::object{{"name", "A"}}, account.access)
                      .json.at("id")
                      .as_int64();
  WsClient reader(server.port(), account.access);
  ASSERT_TRUE(reader.open());

  asio::io_context ioc;
  beast::websocket::stream<beast::tcp_stream> stuck(ioc);
  auto& socket = beast::get_lowest_layer(stuck).socket();
  socket.open(asio::ip::tcp::v4());
  socket.set_option(asio::socket_base::receive_buffer_size(4096));
  socket.connect({asio::ip::make_address("127.0.0.1"), server.port()});
  stuck.handshake("127.0.0.1", "/ws/time-tracking/?token=" + account.access);
  // Each message of an unknown type comes back as an error frame of about its size: far more
  // than the sockets between us hold, and never read.
  const std::string message = json::serialize(json::object{{"type", std::string(60 * 1024, 'x')}});
  beast::error_code write_error;
  for (int i = 0; i < 200 && !write_error; ++i) stuck.write(asio::buffer(message), write_error);
  // Well past the stall limit without reading, then read: what the sockets held arrives, and
  // then the connection ends.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  bool ended = false;
  beast::flat_buffer buffer;
  std::function<void()> read_on = [&] {
    stuck.async_read(buffer, [&](beast::error_code ec, std::size_t) {
      buffer.consume(buffer.size());
      if (ec) {
        ended = true;
        return;
      }
      read_on();
    });
  };
  read_on();
  ioc.run_for(std::chrono::seconds(60));
  EXPECT_TRUE(ended);

  client.post("/api/time-tracking/start/", json::object{{"activity_id", activity}}, account.access);
  EXPECT_TRUE(reader.next_of("tracking_started"));
}

// 32 log-ins (each a password hash) arrive at once; another user's plain read, sent after them,
// is answered while most of them still wait: hashing has a lane of its own.
TEST(LoginFlood, OtherUsersAreAnsweredWhileTheFloodWaits) {
  TestServer server;
  HttpClient client(server.port());
  Account bystander = sign_up(client);
  constexpr int kFlood = 32;
  for (int round = 0; round < 3; ++round) {
    asio::io_context ioc;
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> flood;
    // Every connection is open and served once before the flood, so that the server waits on
    // all of them alike when the log-ins and then the read arrive.
    for (int i = 0; i < kFlood; ++i) {
      auto socket = std::make_unique<asio::ip::tcp::socket>(ioc);
      socket->connect({asio::ip::make_address("127.0.0.1"), server.port()});
      asio::write(*socket, asio::buffer(std::string("GET /api/auth/profile/ HTTP/1.1\r\n"
                                                    "Host: 127.0.0.1\r\n\r\n")));
      asio::streambuf answer;
      asio::read_until(*socket, answer, "\r\n\r\n");
      std::istream head(&answer);
      std::string line;
      std::size_t length = 0;
      while (std::getline(head, line) && line != "\r") {
        if (line.rfind("Content-Length: ", 0) == 0) length = std::stoul(line.substr(16));
      }
      if (answer.size() < length)
        asio::read(*socket, answer, asio::transfer_exactly(length - answer.size()));
      flood.push_back(std::move(socket));
    }
    for (int i = 0; i < kFlood; ++i) {
      auto& socket = flood[static_cast<std::size_t>(i)];
      const std::string body = json::serialize(
          json::object{{"email", "nobody" + std::to_string(round * kFlood + i) + "@example.com"},
                       {"password", "wrong password"}});
      const std::string request =
          "POST /api/auth/login/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
          "Content-Type: application/json\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\n\r\n" + body;
      asio::write(*socket, asio::buffer(request));
    }
    auto read = client.get("/api/auth/profile/", bystander.access);
    ASSERT_EQ(read.status, 200) << read.body;
    int answered = 0;
    for (auto& socket : flood) answered += socket->available() > 0 ? 1 : 0;
    EXPECT_LT(answered, kFlood / 2) << "round " << round;

    // The flood itself is answered in full.
    for (auto& socket : flood) {
      asio::streambuf answer;
      asio::read_until(*socket, answer, "\r\n\r\n");
      std::string head(asio::buffers_begin(answer.data()), asio::buffers_end(answer.data()));
      EXPECT_EQ(head.rfind("HTTP/1.1 401", 0), 0u) << head;
    }
  }
}

}  // namespace
}  // namespace hourloom::test
