/*
 * Tests the server's HTTP layer from outside and inside. A fixture starts an in-process server
 * that allows one extra origin, with a client on its port, and checks CORS on success and error
 * answers, preflight replies, Host checks, keep-alive and malformed requests. A Dispatcher driven
 * by hand through InlineLanes on one io_context shows how handler exceptions become statuses.
 * Static UI serving is checked against a temporary folder, traversal paths included. Last, a
 * fixture forks and execs the standalone binary, reads its first stdout line to learn the port,
 * and checks SIGTERM shutdown, descriptor exhaustion and refused command lines.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <fstream>
#include <thread>

#include "db/connection.hpp"
#include "http/dispatcher.hpp"
#include "support/accounts.hpp"
#include "support/http_client.hpp"
#include "support/server_binary.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;
namespace http = boost::beast::http;

// The sanitizer tree builds with AddressSanitizer and UndefinedBehaviorSanitizer together.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// __SANITIZE_ADDRESS__ covers compilers that define it; others are asked through __has_feature,
// and a compiler with neither counts as unsanitized.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Members are built in declaration order, so the server exists and has a port before the client is
// built from it.
class HttpRules : public ::testing::Test {
 protected:
  // An immediately invoked lambda lets the member initializer start from a default Config and
  // change one field.
  TestServer server{[] {
    server::Config config;
    config.allowed_origins = {"https://hourloom.example"};
    return config;
  }()};
  HttpClient client{server.port()};
};

// Each case goes out once per origin. The allow-origin header must echo that origin on every
// outcome, not only on success: missing token, bad JSON, wrong media type, unknown route, wrong
// method or an oversized body.
TEST_F(HttpRules, CorsOnEveryAnswerToAnAllowedOrigin) {
  auto account = sign_up(client);
  struct Case {
    const char* name;
    http::verb method;
    std::string target;
    std::optional<std::string> body;
    std::map<std::string, std::string> headers;
    int status;
  };
  const std::string bearer = "Bearer " + account.access;
  // "not found" and "method" send no token yet expect 404 and 405, so routing is judged before any
  // token is asked for. The last body is 1024*1024+1 = 1,048,577 spaces; its 413 shows the body
  // limit is no more than 1 MiB.
  const Case cases[] = {
      {"ok", http::verb::get, "/api/areas/", {}, {{"Authorization", bearer}}, 200},
      {"no token", http::verb::get, "/api/areas/", {}, {}, 401},
      {"validation", http::verb::post, "/api/areas/", "{}", {{"Authorization", bearer}}, 400},
      {"bad json", http::verb::post, "/api/areas/", "{", {{"Authorization", bearer}}, 400},
      {"array body", http::verb::post, "/api/areas/", "[]", {{"Authorization", bearer}}, 400},
      {"media type",
       http::verb::post,
       "/api/areas/",
       "name=x",
       {{"Authorization", bearer}, {"Content-Type", "application/x-www-form-urlencoded"}},
       415},
      {"not found", http::verb::get, "/api/nothing/", {}, {}, 404},
      {"method", http::verb::put, "/api/areas/", "{}", {}, 405},
      {"too large", http::verb::post, "/api/areas/", std::string(1024 * 1024 + 1, ' '), {}, 413},
  };
  // Only the last origin is in the fixture's config, so the server must accept the other two
  // without being told to.
  for (const auto* origin :
       {"hourloom://app", "http://localhost:3002", "https://hourloom.example"}) {
    for (const auto& c : cases) {
      // A copy is needed because cases is const and each origin needs its own Origin header.
      auto headers = c.headers;
      headers["Origin"] = origin;
      auto r = client.send(c.method, c.target, c.body, headers);
      EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
      EXPECT_EQ(r.header("access-control-allow-origin"), origin) << c.name;
      // Error answers must carry a non-empty JSON object, not just a status.
      if (c.status >= 400) {
        EXPECT_TRUE(r.json.is_object() && !r.json.as_object().empty()) << c.name;
      }
    }
  }
  // The server's own origin is echoed. An unlisted origin gets no allow-origin header at all,
  // which header() reports as an empty string.
  auto own = client.send(http::verb::get, "/api/areas/", {}, {{"Origin", server.origin()}});
  EXPECT_EQ(own.header("access-control-allow-origin"), server.origin());
  auto foreign =
      client.send(http::verb::get, "/api/areas/", {}, {{"Origin", "https://evil.example"}});
  EXPECT_EQ(foreign.header("access-control-allow-origin"), "");
}

// An OPTIONS preflight to a protected route needs no Authorization. It gets 204 and exact lists of
// the methods and headers the browser may use.
TEST_F(HttpRules, PreflightNeedsNoTokenAndNamesWhatIsAllowed) {
  auto r =
      client.send(http::verb::options, "/api/time-tracking/start/", {},
                  {{"Origin", "hourloom://app"},
                   {"Access-Control-Request-Method", "POST"},
                   {"Access-Control-Request-Headers", "authorization,content-type,x-client-type"}});
  EXPECT_EQ(r.status, 204);
  EXPECT_EQ(r.header("access-control-allow-origin"), "hourloom://app");
  EXPECT_EQ(r.header("access-control-allow-methods"), "GET, POST, PATCH, DELETE");
  EXPECT_EQ(r.header("access-control-allow-headers"),
            "Authorization, Content-Type, X-Client-Type, X-Client-Version");
  auto foreign =
      client.send(http::verb::options, "/api/areas/", {}, {{"Origin", "https://evil.example"}});
  // A preflight from an unlisted origin is refused outright with 403, not answered without CORS
  // headers.
  EXPECT_EQ(foreign.status, 403);
  EXPECT_EQ(foreign.header("access-control-allow-origin"), "");
}

// Accepted Host values include a bare IP, localhost with any port in any letter case, and
// bracketed IPv6 with a port. They get 401 because no token is sent.
TEST_F(HttpRules, HostCheckStopsRebindingAttacks) {
  for (const char* host : {"127.0.0.1", "localhost:8080", "LOCALHOST", "[::1]:21850"}) {
    auto r = client.send(http::verb::get, "/api/areas/", {}, {{"Host", host}});
    EXPECT_EQ(r.status, 401) << host;  // reached the API
  }
  // "127.0.0.1.evil.example" shows the whole name is matched, not a prefix. An empty Host is
  // refused like an unknown one.
  for (const char* host : {"evil.example", "evil.example:21850", "127.0.0.1.evil.example", ""}) {
    auto r = client.send(http::verb::get, "/api/areas/", {}, {{"Host", host}});
    EXPECT_EQ(r.status, 400) << host;
    EXPECT_EQ(r.first_error("detail"), "Unknown host.");
  }
}

TEST_F(HttpRules, KeepAliveServesManyRequestsOnOneConnection) {
  for (int i = 0; i < 20; ++i) EXPECT_EQ(client.get("/api/areas/").status, 401);
  // Two requests are pipelined in one write. The second asks for Connection: close, so the server
  // ends the connection after its answer instead of waiting for more.
  auto reply =
      raw_exchange(server.port(),
                   "GET /api/areas/ HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                   "GET /api/areas/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  std::size_t answers = 0;
  // Searching again from pos + 1 moves past the match just counted, so each status line counts
  // once.
  for (auto pos = reply.find("HTTP/1.1 401"); pos != std::string::npos;
       pos = reply.find("HTTP/1.1 401", pos + 1))
    ++answers;
  EXPECT_EQ(answers, 2u);
  // A request line that is not HTTP must still get a 400 answer, not a dropped connection.
  EXPECT_NE(raw_exchange(server.port(), "NONSENSE\r\n\r\n").find("400"), std::string::npos);
}

// Runs every lane's work on one I/O context, so a test can drive the dispatcher by hand.
class InlineLanes : public server::http::Lanes {
 public:
  explicit InlineLanes(boost::asio::io_context& io) : io_(io) {}
  // The Lane argument is ignored, so all work lands on io_ and runs on whichever thread calls
  // io.run().
  boost::asio::any_io_executor executor(server::http::Lane) override { return io_.get_executor(); }

 private:
  // Held by reference: the io_context must outlive this object.
  boost::asio::io_context& io_;
};

// Only the DatabaseError built with a second argument of true becomes 503 with Retry-After: 1. A
// plain DatabaseError and any other exception both become a generic 500 with no Retry-After and no
// detail leaked.
TEST(HandlerFailures, StorageConflictsPastTheRetriesAreBusyNotFaults) {
  namespace sh = server::http;
  struct Case {
    const char* path;
    std::function<void()> fail;
    sh::Status status;
    const char* detail;
    const char* retry_after;
  };
  const std::vector<Case> cases = {
      {"/api/conflict", [] { throw server::db::DatabaseError("could not serialize access", true); },
       sh::Status::service_unavailable, "The server is busy. Please try again.", "1"},
      {"/api/broken", [] { throw server::db::DatabaseError("disk I/O error"); },
       sh::Status::internal_server_error, "Internal server error", ""},
      {"/api/thrown", [] { throw std::runtime_error("bad state"); },
       sh::Status::internal_server_error, "Internal server error", ""},
  };
  sh::Router router;
  for (const auto& c : cases) {
    // The handler captures its case by reference, so cases must outlive every call through router.
    router.add(sh::Verb::post, c.path, sh::Access::kPublic, [&c](sh::RequestContext&) -> sh::Reply {
      c.fail();
      return sh::Reply::no_content();
    });
  }
  boost::asio::io_context io;
  InlineLanes lanes(io);
  sh::Cors cors({});
  sh::Dispatcher dispatcher(router, cors, nullptr, nullptr, lanes, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // 11 is Beast's encoding of HTTP/1.1. The loopback Host is set because, as HostCheck shows, a
    // missing Host is answered 400 before routing.
    sh::Request request{sh::Verb::post, c.path, 11};
    request.set(http::field::host, "127.0.0.1");
    std::optional<sh::Response> answer;
    dispatcher.handle(request, "127.0.0.1",
                      [&](sh::Response response, auto) { answer = std::move(response); });
    // run() returned when it ran out of work in the previous pass. Without restart() the next
    // run() would return at once and answer would stay empty.
    io.restart();
    io.run();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result(), c.status);
    EXPECT_EQ(std::string(json::parse(answer->body()).at("detail").as_string()), c.detail);
    // A missing header reads as an empty string, so "" in a case means no Retry-After was sent.
    EXPECT_EQ(std::string((*answer)[http::field::retry_after]), c.retry_after);
  }
}

// Lookup rules: "/" serves index.html, "/name" serves name.html, a trailing slash or an encoded
// slash still finds settings/areas.html, and "/docs" serves docs/index.html. Unknown paths such as
// "/track" fall back to index.html. Parent-directory paths, raw or percent-encoded, also fall back
// instead of leaving the folder.
TEST(ServeUi, LookupRuleAndNothingOutsideTheFolder) {
  TempDir ui;
  auto write = [&](const std::string& name, const std::string& text) {
    std::filesystem::create_directories((ui.path() / name).parent_path());
    std::ofstream(ui.path() / name) << text;
  };
  write("index.html", "index");
  write("signin.html", "signin");
  write("settings/areas.html", "areas");
  write("docs/index.html", "docs");
  write("assets/app-1234.js", "js");
  // The file sits one level above the UI folder, exactly where a ".." path would reach. It must
  // never be served.
  std::ofstream(ui.path().parent_path() / "secret.txt") << "secret";
  server::Config config;
  config.serve_ui = ui.path();
  TestServer server(config);
  HttpClient client(server.port());
  struct Case {
    const char* path;
    const char* body;
    const char* type;
  };
  const Case cases[] = {
      {"/", "index", "text/html; charset=utf-8"},
      {"/signin", "signin", "text/html; charset=utf-8"},
      {"/settings/areas/", "areas", "text/html; charset=utf-8"},
      {"/settings%2Fareas", "areas", "text/html; charset=utf-8"},
      {"/docs", "docs", "text/html; charset=utf-8"},
      {"/assets/app-1234.js", "js", "text/javascript; charset=utf-8"},
      {"/track", "index", "text/html; charset=utf-8"},
      {"/../secret.txt", "index", "text/html; charset=utf-8"},
      {"/%2e%2e/secret.txt", "index", "text/html; charset=utf-8"},
  };
  for (const auto& c : cases) {
    auto r = client.get(c.path);
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_EQ(r.header("content-type"), c.type) << c.path;
  }
  // Hashed asset names may be cached for 31536000 s = 365 days, since a new build gets a new name.
  EXPECT_EQ(client.get("/assets/app-1234.js").header("cache-control"),
            "public, max-age=31536000, immutable");
  EXPECT_EQ(client.get("/api/unknown/").status, 404);  // the API never falls back to pages
  // secret.txt lies outside ui's own folder, so it is removed by hand.
  std::filesystem::remove(ui.path().parent_path() / "secret.txt");
}

// The standalone program, as scripts and the other suites start it.
class ServerProgram : public ::testing::Test {
 protected:
  TempDir dir;

  // pid of the child, read end of its stdout pipe, and the first line it printed. The caller must
  // close stdout_fd.
  struct Running {
    pid_t pid = -1;
    int stdout_fd = -1;
    std::string first_line;
  };

  // `max_files`: a descriptor limit for the program; `log`: where its standard error goes.
  Running start(std::vector<std::string> args, rlim_t max_files = 0,
                const std::filesystem::path& log = {}) {
    // Only the child's stdout is piped, so first_line reads just what the program prints there.
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_t pid = fork();
    // In the child: stdout goes to the pipe, and the limit is applied before exec so the program
    // inherits it. Soft and hard are both set, so the program cannot raise it back.
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      if (max_files > 0) {
        rlimit limit{max_files, max_files};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (!log.empty()) {
        // The log is truncated and readable only by the owner; standard error then goes into it.
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
      }
      // argv[0] is the binary's path. args is taken by value so data() yields the mutable char*
      // that execv wants.
      std::vector<char*> argv{const_cast<char*>(server_binary())};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(server_binary(), argv.data());
      // Reached only if execv fails. _exit skips the test process's exit handlers, which must not
      // run again in the child.
      _exit(127);
    }
    // The parent closes its write end, so read() sees end of file once the child exits, even if it
    // printed no newline.
    close(out[1]);
    Running running{pid, out[0], ""};
    // One byte at a time, so nothing past the first line is taken from the pipe.
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') running.first_line += c;
    return running;
  }

  // Returns the exit code, or -1 when the child ended by a signal.
  int wait_exit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ServerProgram, AnnouncesItsPortAndStopsOnSigterm) {
  auto running = start({"--listen", "127.0.0.1:0", "--data-dir", (dir.path() / "data").string()});
  ASSERT_EQ(running.first_line.rfind("listening on http://127.0.0.1:", 0), 0u)
      << running.first_line;
  auto port = static_cast<std::uint16_t>(
      std::stoi(running.first_line.substr(running.first_line.rfind(':') + 1)));
  HttpClient client(port);
  sign_up(client);
  auto key = dir.path() / "data" / "secret.key";
  ASSERT_TRUE(std::filesystem::exists(key));
  // The generated key must be owner read/write only (0600), with every group and other bit clear.
  EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  kill(running.pid, SIGTERM);
  EXPECT_EQ(wait_exit(running.pid), 0);
  close(running.stdout_fd);
}

// With at most 48 descriptors and 100 connections, accept must fail. The program must log that
// once or twice and pause, not spin, then serve again once descriptors are free.
TEST_F(ServerProgram, OutOfDescriptorsPausesAcceptingAndResumes) {
  // The sanitizers' runtime checks an object's type by probing its memory through a pipe; with
  // no descriptor left that probe fails and the check reports a fault that is not there, which
  // ends the program. The release tree runs this case.
  if (kSanitized) GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
  const auto log = dir.path() / "server.log";
  auto running =
      start({"--listen", "127.0.0.1:0", "--data-dir", (dir.path() / "data").string()}, 48, log);
  ASSERT_EQ(running.first_line.rfind("listening on http://127.0.0.1:", 0), 0u)
      << running.first_line;
  auto port = static_cast<std::uint16_t>(
      std::stoi(running.first_line.substr(running.first_line.rfind(':') + 1)));
  // Reads the log afresh on each call and counts lines holding "accept:".
  auto count_accept_lines = [&] {
    std::ifstream in(log);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) lines += line.find("accept:") != std::string::npos ? 1 : 0;
    return lines;
  };
  {
    // More connections than the program has descriptors: the rest wait in the backlog.
    boost::asio::io_context ioc;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> held;
    for (int i = 0; i < 100; ++i) {
      held.push_back(std::make_unique<boost::asio::ip::tcp::socket>(ioc));
      held.back()->connect({boost::asio::ip::make_address("127.0.0.1"), port});
    }
    // Long enough for a spinning accept loop to write thousands of lines.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_GE(count_accept_lines(), 1);
    // Both reads follow the 1.5 s wait, so an upper bound of 2 still allows a resumed attempt
    // while ruling out a busy loop.
    EXPECT_LE(count_accept_lines(), 2);
  }
  // Once the connections are gone, new ones are served again.
  HttpClient client(port);
  // Leaving the block destroyed the held sockets, which frees the program's descriptors for this
  // connection.
  EXPECT_EQ(client.get("/api/auth/profile/").status, 401);
  kill(running.pid, SIGTERM);
  EXPECT_EQ(wait_exit(running.pid), 0);
  close(running.stdout_fd);
}

// Expected codes are 0 for --help, 2 for an unknown option or a --listen without a port, and 1 for
// settings that parse but must not run.
TEST_F(ServerProgram, RefusesUnsafeOrBrokenSettings) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::string data = (dir.path() / "data").string();
  const Case cases[] = {
      {{"--help"}, 0},
      {{"--bogus"}, 2},
      {{"--listen", "127.0.0.1"}, 2},
      {{"--listen", "0.0.0.0:0", "--data-dir", data}, 1},  // beyond loopback without --public
      {{"--public", "--listen", "127.0.0.1:0", "--data-dir", data, "--secret-key-file",
        (dir.path() / "missing.key").string()},
       1},
  };
  for (const auto& c : cases) {
    auto running = start(c.args);
    // c.args[0] is enough to tell the cases apart in a failure message.
    EXPECT_EQ(wait_exit(running.pid), c.status) << c.args[0];
    close(running.stdout_fd);
  }
  // A --secret-key-file that does not exist must be refused, not created.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.key"));
}

}  // namespace
}  // namespace hourloom::test
