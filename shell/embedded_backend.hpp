#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace hourloom::server {
class Server;
}

namespace hourloom::shell {

// The backend service running inside the program, on this machine's loopback address.
class EmbeddedBackend {
 public:
  // Starts on `port`, or on a free port when that one cannot be had (0 asks for any port).
  // Throws std::runtime_error with a readable text when it cannot start at all.
  EmbeddedBackend(const std::filesystem::path& data_dir, std::uint16_t port);
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;
  ~EmbeddedBackend();  // stops

  std::string origin() const;
  void stop();

 private:
  std::unique_ptr<server::Server> server_;
};

}  // namespace hourloom::shell
