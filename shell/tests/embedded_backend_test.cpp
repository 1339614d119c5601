/*
 * Tests for the embedded backend. They cover taking a free loopback port when its own is occupied,
 * and waiting a bounded time for a previous instance on the same directory to let go. They also
 * cover which environment settings reach the server config, readable start errors, and unpacking
 * the UI pages per build. Each disk test works in a fresh temporary directory that is removed at
 * the end. Ports are held either by occupy_port or by a first backend started on port 0.
 */
#include "embedded_backend.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <hourloom/server/config.hpp>
#include <iterator>
#include <string>
#include <thread>

#include "platform/asset_pack.hpp"
#include "platform/asset_store.hpp"
#include "unique_fd.hpp"

namespace hourloom::shell {
namespace {

using namespace std::chrono_literals;

// mkdtemp fills in the XXXXXX in place and creates the directory with owner-only access; the
// destructor removes it and everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hourloom-shell-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Holds a loopback port the way another program would.
std::pair<UniqueFd, std::uint16_t> occupy_port() {
  // Binding port 0 lets the kernel choose a free port, which getsockname reads back, and listening
  // makes that port busy for a later bind. The port stays held as long as the returned UniqueFd
  // lives.
  UniqueFd fd(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(bind(fd.get(), reinterpret_cast<sockaddr*>(&address), length), 0);
  EXPECT_EQ(listen(fd.get(), 1), 0);
  getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length);
  return {std::move(fd), ntohs(address.sin_port)};
}

// The backend is asked for the occupied port and must move to another one. The data directory it
// creates must carry exactly owner read, write and execute.
TEST(EmbeddedBackendTest, TakesAFreePortWhenItsOwnIsTaken) {
  TempDir dir;
  auto [holder, taken] = occupy_port();
  EmbeddedBackend backend(dir.path() / "data", taken);
  std::string origin = backend.origin();
  EXPECT_TRUE(origin.starts_with("http://127.0.0.1:")) << origin;
  EXPECT_NE(origin, "http://127.0.0.1:" + std::to_string(taken));
  EXPECT_EQ(
      std::filesystem::status(dir.path() / "data").permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_all);
  backend.stop();
}

// Both instances use the same directory, so the second sees the first as its own previous
// instance. The first is destroyed 300 ms later on another thread, and the second must end up on
// the same port instead of moving.
TEST(EmbeddedBackendTest, WaitsForItsOwnPreviousInstanceToFreeThePort) {
  TempDir dir;
  auto previous = std::make_unique<EmbeddedBackend>(dir.path(), 0);
  const std::string origin = previous->origin();
  const auto port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
  // The previous instance is still ending while the next one starts.
  std::thread ending([&previous] {
    std::this_thread::sleep_for(300ms);
    previous.reset();
  });
  EmbeddedBackend next(dir.path(), port);
  ending.join();
  EXPECT_EQ(next.origin(), origin);
}

// The previous instance lives through the whole test, so after the 200 ms wait the next one must
// settle on a different port.
TEST(EmbeddedBackendTest, GivesUpWaitingForAnInstanceThatHoldsOn) {
  TempDir dir;
  EmbeddedBackend previous(dir.path(), 0);
  const std::string origin = previous.origin();
  const auto port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
  EmbeddedBackendOptions options;
  options.previous_instance_wait = 200ms;
  EmbeddedBackend next(dir.path(), port, options);
  EXPECT_NE(next.origin(), origin);
  EXPECT_TRUE(next.origin().starts_with("http://127.0.0.1:")) << next.origin();
}

// held_tries 3 means tries 0, 1 and 2 fail and the fourth succeeds, after 3 pauses. With 99, the
// lock never frees: 50 ms steps fill the 200 ms limit after 4 pauses, and the result is false.
TEST(PortWait, WaitsOnlyWhileTheLockIsHeldAndOnlySoLong) {
  using std::chrono::milliseconds;
  const struct {
    int held_tries;  // how many tries find the lock held
    bool locked;
    int pauses;
  } cases[] = {
      {0, true, 0},   // free at once: no wait at all
      {3, true, 3},   // the previous instance ends meanwhile
      {99, false, 4}  // it holds on: give up after the limit
  };
  for (const auto& c : cases) {
    int tries = 0;
    int pauses = 0;
    bool locked = wait_for_lock([&] { return tries++ >= c.held_tries; },
                                [&](milliseconds step) {
                                  EXPECT_EQ(step, milliseconds(50));
                                  ++pauses;
                                },
                                milliseconds(200), milliseconds(50));
    EXPECT_EQ(locked, c.locked) << c.held_tries;
    EXPECT_EQ(pauses, c.pauses) << c.held_tries;
  }
}

// The map is handed over as the environment. Sign-in and relay keys must pass through, while the
// listen address, data directory, public mode, origin and outbox must come from the arguments and
// options.
TEST(EmbeddedBackendTest, TakesOnlyTheSignInAndMailRelaySettingsFromTheEnvironment) {
  const std::map<std::string, std::string> env{
      {"HOURLOOM_GOOGLE_CLIENT_ID", "desktop-client"},
      {"HOURLOOM_GOOGLE_CLIENT_SECRET", "s3cret"},
      {"HOURLOOM_GOOGLE_TOKEN_URL", "http://127.0.0.1:9/token"},
      {"HOURLOOM_APPLE_CLIENT_ID", "app.hourloom.web"},
      {"HOURLOOM_VERIFICATION_SECRET", "turnstile"},
      {"HOURLOOM_SMTP_URL", "smtps://mail.example.com:465"},
      {"HOURLOOM_SMTP_USERNAME", "me@example.com"},
      {"HOURLOOM_SMTP_PASSWORD", "relay-pass"},
      {"HOURLOOM_SMTP_CA_FILE", "/etc/relay-ca.pem"},
      {"HOURLOOM_MAIL_FROM", "Me <me@example.com>"},
      // Where it listens, keeps its data and points its mail links stays the program's own.
      {"HOURLOOM_LISTEN", "0.0.0.0:80"},
      {"HOURLOOM_DATA_DIR", "/elsewhere"},
      {"HOURLOOM_PUBLIC", "1"},
      {"HOURLOOM_PUBLIC_ORIGIN", "https://elsewhere.example"},
      {"HOURLOOM_MAIL_OUTBOX", "/elsewhere/outbox"},
  };
  // The second field is the environment read below; the third must become public_origin.
  EmbeddedBackendOptions options{"/ui", env, "hourloom://app", {}};
  server::Config config = embedded_backend_config("/data", 21850, options);
  EXPECT_EQ(config.google_client_id, "desktop-client");
  EXPECT_EQ(config.google_client_secret, "s3cret");
  EXPECT_EQ(config.google_token_url, "http://127.0.0.1:9/token");
  EXPECT_EQ(config.apple_client_id, "app.hourloom.web");
  EXPECT_EQ(config.verification_secret, "turnstile");
  EXPECT_EQ(config.smtp_url, "smtps://mail.example.com:465");
  EXPECT_EQ(config.smtp_username, "me@example.com");
  EXPECT_EQ(config.smtp_password, "relay-pass");
  EXPECT_EQ(config.smtp_ca_file, "/etc/relay-ca.pem");
  EXPECT_EQ(config.mail_from, "Me <me@example.com>");
  EXPECT_TRUE(config.mail_outbox.empty());
  EXPECT_EQ(config.listen_host, "127.0.0.1");
  EXPECT_EQ(config.listen_port, 21850);
  EXPECT_EQ(config.data_dir, "/data");
  EXPECT_FALSE(config.public_mode);
  EXPECT_EQ(config.public_origin, "hourloom://app");

  // With no environment, the Google token URL must be Google's public endpoint.
  EXPECT_EQ(embedded_backend_config("/data", 0, {}).google_token_url,
            "https://oauth2.googleapis.com/token");
  // A _FILE key naming an unreadable path must fail the whole config rather than be skipped.
  EmbeddedBackendOptions unreadable;
  unreadable.env = {{"HOURLOOM_GOOGLE_CLIENT_SECRET_FILE", "/no/such/file"}};
  EXPECT_THROW(embedded_backend_config("/data", 0, unreadable), std::runtime_error);
  // A relay setting the server refuses stops the start with its reason.
  for (const std::map<std::string, std::string>& refused :
       {std::map<std::string, std::string>{{"HOURLOOM_SMTP_URL", "http://mail.example.com"}},
        std::map<std::string, std::string>{{"HOURLOOM_SMTP_PASSWORD", "no-user"}}}) {
    EmbeddedBackendOptions bad;
    bad.env = refused;
    EXPECT_THROW(embedded_backend_config("/data", 0, bad), std::runtime_error)
        << refused.begin()->first;
  }
}

// A regular file on the data path makes the directory impossible to create; the error text must
// name the data directory.
TEST(EmbeddedBackendTest, AFailureToStartIsAReadableError) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "not a folder";
  try {
    EmbeddedBackend backend(dir.path() / "file" / "data", 0);
    FAIL() << "started without a data directory";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("data directory"), std::string::npos) << e.what();
  }
}

// Unpacking the same pack again must return the same path without restoring the removed file, so
// an existing build directory is reused as found. A different pack must get a new directory and
// delete the old one.
TEST(EmbeddedBackendTest, UnpacksThePagesOncePerBuildAndDropsOlderOnes) {
  TempDir dir;
  std::string first = platform::pack_assets({{"index.html", "one"}, {"a/b.js", "b"}}, 5);
  std::string second = platform::pack_assets({{"index.html", "two"}}, 5);
  std::filesystem::path root = dir.path() / "ui";

  std::filesystem::path one = unpack_ui(platform::AssetStore(first), first, root);
  EXPECT_TRUE(std::filesystem::exists(one / "a/b.js"));
  std::filesystem::remove(one / "a/b.js");
  EXPECT_EQ(unpack_ui(platform::AssetStore(first), first, root), one);
  EXPECT_FALSE(std::filesystem::exists(one / "a/b.js")) << "an unpacked build is reused as it is";

  std::filesystem::path two = unpack_ui(platform::AssetStore(second), second, root);
  EXPECT_NE(two, one);
  EXPECT_FALSE(std::filesystem::exists(one));
  std::ifstream page(two / "index.html");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(page), {}), "two");
}

}  // namespace
}  // namespace hourloom::shell
