#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hourloom::server {
class Server;
struct Config;
}  // namespace hourloom::server

namespace hourloom::shell::platform {
class AssetStore;
}

namespace hourloom::shell {

// The embedded pages as files below `root`, one folder per build of them (older ones are
// removed), for the backend to serve. Unpacked once per build; throws std::runtime_error.
std::filesystem::path unpack_ui(const platform::AssetStore& assets, std::string_view blob,
                                const std::filesystem::path& root);

// The embedded backend's configuration: on loopback `port` with its data in `data_dir`, serving
// `ui_dir` (if not empty), and with the sign-in settings of `env` (the social providers'
// client ids, secrets and token endpoints, the human-verification secret and endpoint), named as
// the standalone server reads them. Everything else of `env` is ignored. Throws
// std::runtime_error when a setting there cannot be used.
server::Config embedded_backend_config(const std::filesystem::path& data_dir, std::uint16_t port,
                                       const std::filesystem::path& ui_dir,
                                       const std::map<std::string, std::string>& env);

// The backend service running inside the program, on this machine's loopback address.
class EmbeddedBackend {
 public:
  // Starts on `port`, or on a free port when that one cannot be had (0 asks for any port),
  // serving the UI in `ui_dir` (if not empty) at its own origin, where its mails link to, with
  // the sign-in settings of `env`. Throws std::runtime_error with a readable text when it cannot
  // start at all.
  EmbeddedBackend(const std::filesystem::path& data_dir, std::uint16_t port,
                  const std::filesystem::path& ui_dir,
                  const std::map<std::string, std::string>& env = {});
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;
  ~EmbeddedBackend();  // stops

  std::string origin() const;
  void stop();

 private:
  std::unique_ptr<server::Server> server_;
};

}  // namespace hourloom::shell
