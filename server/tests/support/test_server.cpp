#include "support/test_server.hpp"

#include <cstdlib>
#include <stdexcept>

namespace hourloom::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hourloom-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestServer::TestServer(server::Config config) : TestServer(std::move(config), SampleData::kOff) {}

TestServer::TestServer(server::Config config, SampleData sample) {
  config.sample_data = sample == SampleData::kOn;
  config.listen_host = "127.0.0.1";
  config.listen_port = 0;
  config.data_dir = dir_.path();
  if (config.database.empty()) config.database = db_.location();
  if (config.threads == 0) config.threads = 4;
  server_ = std::make_unique<server::Server>(config);
  server_->start();
}

TestServer::~TestServer() {
  server_->stop();
}

}  // namespace hourloom::test
