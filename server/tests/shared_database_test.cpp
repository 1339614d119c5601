// Several server instances in front of one PostgreSQL database: live events cross instances in
// commit order, the timeline's rules hold under writes spread over both, and losing an instance
// loses nothing it acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "domain/time.hpp"
#include "support/accounts.hpp"
#include "support/database_access.hpp"
#include "support/http_client.hpp"
#include "support/server_binary.hpp"
#include "support/test_server.hpp"
#include "support/ws_client.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;
using server::domain::format_instant;
using server::domain::now_ms;
constexpr std::int64_t kMinute = 60'000;

std::int64_t create_activity(HttpClient& client, const Account& account, const std::string& name) {
  auto r = client.post("/api/activities/", json::object{{"name", name}}, account.access);
  EXPECT_EQ(r.status, 201) << r.body;
  return r.json.at("id").as_int64();
}

// Entries of one user that overlap (touching is allowed), and users with more than one
// running entry, as the database holds them.
std::string broken_rules(const std::string& database) {
  return sql_text(database,
                  "SELECT (SELECT COUNT(*) FROM time_entries a JOIN time_entries b "
                  "ON a.user_id = b.user_id AND a.id < b.id "
                  "AND a.start_time < COALESCE(b.end_time, 9223372036854775807) "
                  "AND b.start_time < COALESCE(a.end_time, 9223372036854775807)) || ' ' || "
                  "(SELECT COUNT(*) FROM (SELECT user_id FROM time_entries WHERE end_time IS NULL "
                  "GROUP BY user_id HAVING COUNT(*) > 1) AS twice)");
}

class PostgresSharedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!on_postgres()) GTEST_SKIP() << "runs on PostgreSQL only (HOURLOOM_TEST_POSTGRES)";
    a = std::make_unique<TestServer>();
    server::Config second;
    second.database = a->database();
    // Tokens signed by one instance are honoured by the other.
    second.secret_key_file = a->data_dir() / "secret.key";
    b = std::make_unique<TestServer>(second);
  }

  std::unique_ptr<TestServer> a, b;
};

TEST_F(PostgresSharedDatabase, ChangesThroughOneInstanceReachEveryConnectionInCommitOrder) {
  HttpClient to_a(a->port()), to_b(b->port());
  auto account = sign_up(to_a);
  auto other = sign_up(to_b);
  auto x = create_activity(to_a, account, "X"), y = create_activity(to_b, account, "Y");
  WsClient on_a(a->port(), account.access), on_b(b->port(), account.access);
  WsClient stranger(b->port(), other.access);
  ASSERT_TRUE(on_a.open() && on_b.open() && stranger.open());

  // Starts and switches through both instances; each connection sees every one, in the order
  // the answers came back.
  std::vector<std::int64_t> answered;
  std::vector<double> latency_ms;
  for (int i = 0; i < 40; ++i) {
    HttpClient& via = i % 3 == 2 ? to_b : to_a;
    const auto sent = std::chrono::steady_clock::now();
    auto r = via.post("/api/time-tracking/switch/", json::object{{"activity_id", i % 2 ? y : x}},
                      account.access);
    ASSERT_EQ(r.status, 200) << r.body;
    answered.push_back(r.json.at("new_entry").at("id").as_int64());
    auto event = on_b.next();
    ASSERT_TRUE(event) << "switch " << i << " never reached the other instance";
    latency_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    EXPECT_EQ(event->at("type"), i == 0 ? "tracking_started" : "tracking_switched");
  }
  auto new_entry_of = [](const json::object& event) {
    const auto& entry = event.contains("new_entry") ? event.at("new_entry") : event.at("entry");
    return entry.at("id").as_int64();
  };
  std::vector<std::int64_t> seen_on_a;
  while (auto event = on_a.next(std::chrono::milliseconds(500))) {
    seen_on_a.push_back(new_entry_of(*event));
  }
  EXPECT_EQ(seen_on_a, answered);
  EXPECT_FALSE(stranger.next(std::chrono::milliseconds(200)));

  std::sort(latency_ms.begin(), latency_ms.end());
  std::cout << "answer to event on the other instance: p50 " << latency_ms[latency_ms.size() / 2]
            << " ms, max " << latency_ms.back() << " ms\n";

  // Signing out through one instance closes that session's connections on the other.
  ASSERT_EQ(to_a.post("/api/auth/logout/", json::object{}, account.access).status, 200);
  EXPECT_TRUE(on_b.wait_closed());
}

// The log-in throttle and refresh-token rotation are decided in the database: attempts and
// replays spread over both instances count as if they had all reached one.
TEST_F(PostgresSharedDatabase, ThrottleAndTokenRotationHoldAcrossInstances) {
  HttpClient to_a(a->port()), to_b(b->port());
  auto account = sign_up(to_a);
  auto login = [&](HttpClient& via, const std::string& password) {
    return via.post("/api/auth/login/",
                    json::object{{"email", account.email}, {"password", password}});
  };
  // Simultaneous wrong passwords through both instances: at most five are checked.
  std::atomic<int> refused{0}, throttled{0};
  std::vector<std::thread> guesses;
  for (int i = 0; i < 12; ++i) {
    guesses.emplace_back([&, i] {
      HttpClient own(i % 2 ? b->port() : a->port());
      auto r = own.post("/api/auth/login/",
                        json::object{{"email", account.email}, {"password", "wrong-password"}});
      ++(r.status == 401 ? refused : throttled);
    });
  }
  for (auto& t : guesses) t.join();
  EXPECT_EQ(refused, 5);
  EXPECT_EQ(throttled, 7);
  EXPECT_EQ(login(to_a, account.password).status, 429);
  EXPECT_EQ(login(to_b, account.password).status, 429);

  // R0 -> R1 on A, R1 -> R2 on B; R1 may be replayed on A, R0 ends the session everywhere.
  auto refresh = [](HttpClient& via, const json::value& token) {
    return via.post("/api/token/refresh/", json::object{{"refresh", token}});
  };
  auto r1 = refresh(to_a, json::value(account.refresh));
  ASSERT_EQ(r1.status, 200) << r1.body;
  auto r2 = refresh(to_b, r1.json.at("refresh"));
  ASSERT_EQ(r2.status, 200) << r2.body;
  EXPECT_EQ(refresh(to_a, r1.json.at("refresh")).status, 200);
  WsClient live(b->port(), json::value_to<std::string>(r2.json.at("access")));
  ASSERT_TRUE(live.open());
  EXPECT_EQ(refresh(to_a, json::value(account.refresh)).status, 401);
  EXPECT_EQ(refresh(to_b, r2.json.at("refresh")).status, 401);
  EXPECT_TRUE(live.wait_closed());
}

// Writes of a few users spread over both instances by many clients at once: every answer is one
// a single instance would give, and the database ends with no overlap and at most one running
// entry per user. HOURLOOM_STORM_SECONDS sets the length (a few seconds by default).
TEST_F(PostgresSharedDatabase, StormOverBothInstancesKeepsTheTimelineRules) {
  const char* seconds_text = std::getenv("HOURLOOM_STORM_SECONDS");
  const int seconds = seconds_text ? std::max(1, std::atoi(seconds_text)) : 4;
  HttpClient setup(a->port());
  struct User {
    Account account;
    std::vector<std::int64_t> activities;
  };
  std::vector<User> users(3);
  for (auto& user : users) {
    user.account = sign_up(setup);
    for (const char* name : {"A", "B", "C"}) {
      user.activities.push_back(create_activity(setup, user.account, name));
    }
  }

  std::atomic<int> faults{0}, answers{0};
  std::mutex mutex;
  std::string first_fault;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c) {
    clients.emplace_back([&, c] {
      HttpClient client(c % 2 ? b->port() : a->port());
      std::mt19937 random(static_cast<unsigned>(c));
      const User& user = users[static_cast<std::size_t>(c) % users.size()];
      while (std::chrono::steady_clock::now() < until) {
        const auto activity = user.activities[random() % user.activities.size()];
        HttpResult r;
        try {
          switch (random() % 5) {
            case 0:
              r = client.post("/api/time-tracking/start/", json::object{{"activity_id", activity}},
                              user.account.access);
              break;
            case 1:
              r = client.post("/api/time-tracking/switch/", json::object{{"activity_id", activity}},
                              user.account.access);
              break;
            case 2:
              r = client.post("/api/time-tracking/stop/", json::object{}, user.account.access);
              break;
            default: {
              // A past entry at a random place: it fits, or it overlaps and is refused.
              const std::int64_t start =
                  now_ms() - static_cast<std::int64_t>(random() % 600) * kMinute;
              r = client.post("/api/time-tracking/create-entry/",
                              json::object{{"activity_id", activity},
                                           {"start_time", format_instant(start)},
                                           {"end_time", format_instant(start + 3 * kMinute)}},
                              user.account.access);
              break;
            }
          }
        } catch (const std::exception& e) {
          r.status = 0;
          r.body = e.what();
        }
        ++answers;
        if (r.status >= 500 || r.status == 0) {
          ++faults;
          std::lock_guard lock(mutex);
          if (first_fault.empty()) first_fault = std::to_string(r.status) + " " + r.body;
        }
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(faults, 0) << first_fault;
  EXPECT_GT(answers, 0);
  EXPECT_EQ(broken_rules(a->database()), "0 0");
  std::cout << answers << " answers in " << seconds << " s over two instances\n";
}

// Two server programs on one database; one is killed (SIGKILL) while clients write through
// both. Every change either instance acknowledged is in the database afterwards, and the
// survivor keeps answering.
TEST_F(PostgresSharedDatabase, KillingOneInstanceLosesNoAcknowledgedChange) {
  // A program still running when the test ends (a failed check) is stopped.
  struct Program {
    pid_t pid = 0;
    std::uint16_t port = 0;
    Program(pid_t p, std::uint16_t port_number) : pid(p), port(port_number) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    Program(Program&& other) noexcept : pid(std::exchange(other.pid, 0)), port(other.port) {}
    ~Program() { end(SIGKILL); }
    void end(int signal) {
      if (pid <= 0) return;
      kill(pid, signal);
      waitpid(pid, nullptr, 0);
      pid = 0;
    }
  };
  const std::string key = (a->data_dir() / "secret.key").string();
  auto start_program = [&](const std::string& name) {
    const auto data = a->data_dir() / name;
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      std::vector<std::string> args = {
          server_binary(), "--listen",    "127.0.0.1:0",       "--data-dir", data.string(),
          "--database",    a->database(), "--secret-key-file", key,          "--no-sample-data"};
      std::vector<char*> argv;
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(server_binary(), argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    Program program{pid, 0};
    if (auto colon = line.rfind(':'); line.starts_with("listening on") && colon != line.npos) {
      program.port = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
    }
    return program;
  };
  Program first = start_program("first"), second = start_program("second");
  ASSERT_NE(first.port, 0);
  ASSERT_NE(second.port, 0);

  HttpClient setup(second.port);
  auto account = sign_up(setup);
  auto activity = create_activity(setup, account, "Work");

  // Each client writes its own minutes, so no two entries collide.
  std::mutex mutex;
  std::vector<std::int64_t> acknowledged;
  std::atomic<int> answered[2] = {0, 0};
  std::atomic<int> unexpected{0};
  std::atomic<bool> stop{false};
  auto writer = [&](std::uint16_t port, int which) {
    HttpClient client(port);
    for (std::int64_t slot = which; !stop; slot += 2) {
      const std::int64_t start = now_ms() - 10'000 * kMinute + slot * kMinute;
      HttpResult r;
      try {
        r = client.post("/api/time-tracking/create-entry/",
                        json::object{{"activity_id", activity},
                                     {"start_time", format_instant(start)},
                                     {"end_time", format_instant(start + kMinute / 2)}},
                        account.access);
      } catch (const std::exception&) {
        return;  // the instance is gone; what it had not answered is not acknowledged
      }
      if (r.status != 201) {
        ++unexpected;
        continue;
      }
      std::lock_guard lock(mutex);
      acknowledged.push_back(r.json.at("entry").at("id").as_int64());
      ++answered[which];
    }
  };
  auto wait_for = [&](int which, int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answered[which] < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  std::thread to_first(writer, first.port, 0), to_second(writer, second.port, 1);
  // Both instances are taking changes when one of them dies.
  wait_for(0, 20);
  wait_for(1, 20);
  first.end(SIGKILL);
  // The survivor goes on taking them.
  const int before = answered[1];
  wait_for(1, before + 20);
  stop = true;
  to_first.join();
  to_second.join();

  EXPECT_EQ(unexpected, 0);
  EXPECT_GE(answered[0], 20);
  EXPECT_GE(answered[1], before + 20);
  ASSERT_FALSE(acknowledged.empty());
  std::string ids;
  for (auto id : acknowledged) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  EXPECT_EQ(sql_text(a->database(), "SELECT COUNT(*) FROM time_entries WHERE id IN (" + ids + ")"),
            std::to_string(acknowledged.size()));
  EXPECT_EQ(setup.get("/api/time-tracking/current/", account.access).status, 200);
  second.end(SIGTERM);
}

}  // namespace
}  // namespace hourloom::test
