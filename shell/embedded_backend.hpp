#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace hourloom::server {
class Server;
}

namespace hourloom::shell::platform {
class AssetStore;
}

namespace hourloom::shell {

// The embedded pages as files below `root`, one folder per build of them (older ones are
// removed), for the backend to serve. Unpacked once per build; throws std::runtime_error.
std::filesystem::path unpack_ui(const platform::AssetStore& assets, std::string_view blob,
                                const std::filesystem::path& root);

// The backend service running inside the program, on this machine's loopback address.
class EmbeddedBackend {
 public:
  // Starts on `port`, or on a free port when that one cannot be had (0 asks for any port),
  // serving the UI in `ui_dir` (if not empty) at its own origin, where its mails link to.
  // Throws std::runtime_error with a readable text when it cannot start at all.
  EmbeddedBackend(const std::filesystem::path& data_dir, std::uint16_t port,
                  const std::filesystem::path& ui_dir);
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;
  ~EmbeddedBackend();  // stops

  std::string origin() const;
  void stop();

 private:
  std::unique_ptr<server::Server> server_;
};

}  // namespace hourloom::shell
