#include "embedded_backend.hpp"

#include <hourloom/server/server.hpp>
#include <stdexcept>
#include <system_error>

namespace hourloom::shell {
namespace {

std::unique_ptr<server::Server> start_server(const std::filesystem::path& data_dir,
                                             std::uint16_t port) {
  server::Config config;
  config.listen_host = "127.0.0.1";
  config.listen_port = port;
  config.data_dir = data_dir;
  // Two workers serve one user's window; the rest of the machine is the user's.
  config.threads = 2;
  auto server = std::make_unique<server::Server>(std::move(config));
  server->start();
  return server;
}

}  // namespace

EmbeddedBackend::EmbeddedBackend(const std::filesystem::path& data_dir, std::uint16_t port) {
  std::error_code error;
  std::filesystem::create_directories(data_dir, error);
  if (error)
    throw std::runtime_error("cannot create the data directory " + data_dir.string() + ": " +
                             error.message());
  std::filesystem::permissions(data_dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  try {
    server_ = start_server(data_dir, port);
  } catch (const std::exception& first) {
    if (port == 0) throw;
    try {
      server_ = start_server(data_dir, 0);
    } catch (const std::exception&) {
      throw std::runtime_error(std::string("the embedded backend could not start: ") +
                               first.what());
    }
  }
}

EmbeddedBackend::~EmbeddedBackend() {
  stop();
}

std::string EmbeddedBackend::origin() const {
  return server_->origin();
}

void EmbeddedBackend::stop() {
  if (server_) server_->stop();
}

}  // namespace hourloom::shell
