#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "unique_fd.hpp"

namespace hourloom::server {
class Server;
struct Config;
struct OutboxMail;
}  // namespace hourloom::server

namespace hourloom::shell::platform {
class AssetStore;
}

namespace hourloom::shell {

// The embedded pages as files below `root`, one folder per build of them (older ones are
// removed), for the backend to serve. Unpacked once per build; throws std::runtime_error.
std::filesystem::path unpack_ui(const platform::AssetStore& assets, std::string_view blob,
                                const std::filesystem::path& root);

struct EmbeddedBackendOptions {
  std::filesystem::path ui_dir;  // pages to serve at the backend's own origin (empty: none)
  // The sign-in settings (the social providers' client ids, secrets and token endpoints, the
  // human-verification secret and endpoint) and the mail relay's (address, login, trust
  // anchors, sender), named as the standalone server reads them. Everything else is ignored.
  std::map<std::string, std::string> env;
  std::string mail_origin;  // where the links in its mails point (empty: its own origin)
  // Told of each mail written to the outbox, on a server thread.
  std::function<void(const server::OutboxMail&)> on_outbox_mail;
  // How long a start waits for the program's own previous instance to free the port.
  std::chrono::milliseconds previous_instance_wait{5000};
};

// The embedded backend's configuration: on loopback `port` with its data in `data_dir`.
// Throws std::runtime_error when a setting in the environment cannot be used.
server::Config embedded_backend_config(const std::filesystem::path& data_dir, std::uint16_t port,
                                       const EmbeddedBackendOptions& options);

// The lock a running backend holds in its data folder ("backend.lock"): it tells the next start
// of the program that its own previous instance is still there.
class DataFolderLock {
 public:
  // Opens (creates) the lock file; throws std::runtime_error.
  explicit DataFolderLock(const std::filesystem::path& data_dir);
  // Takes the lock if no other process holds it; whether it is held by this object now.
  bool try_lock();

 private:
  UniqueFd fd_;
  bool held_ = false;
};

// Whether the port may be waited for: `try_lock` is tried until it succeeds, with a `pause` of
// `step` in between, for `limit` in all. A lock that is free at once is never waited for.
bool wait_for_lock(const std::function<bool()>& try_lock,
                   const std::function<void(std::chrono::milliseconds)>& pause,
                   std::chrono::milliseconds limit, std::chrono::milliseconds step);

// The backend service running inside the program, on this machine's loopback address.
class EmbeddedBackend {
 public:
  // Starts on `port` (0: any port). When the data folder's lock is held, the program's own
  // previous instance is still ending: the start waits for it (up to
  // `options.previous_instance_wait`) before it tries the port. When the port is taken
  // otherwise, it starts on a free port at once. Throws std::runtime_error with a readable text
  // when it cannot start at all.
  EmbeddedBackend(const std::filesystem::path& data_dir, std::uint16_t port,
                  EmbeddedBackendOptions options = {});
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;
  ~EmbeddedBackend();  // stops

  std::string origin() const;
  // Stops serving, then lets go of the data folder's lock.
  void stop();

 private:
  std::unique_ptr<DataFolderLock> lock_;
  std::unique_ptr<server::Server> server_;
};

}  // namespace hourloom::shell
