/*
 * Starts the real server in-process on a port the system picks, with its data folder in the test's
 * temporary folder. The database comes from TestDatabase unless the given config already names
 * one, and the destructor stops the server.
 */
#include "support/test_server.hpp"

namespace hourloom::test {

TestServer::TestServer(server::Config config) : TestServer(std::move(config), SampleData::kOff) {}

TestServer::TestServer(server::Config config, SampleData sample) {
  config.sample_data = sample == SampleData::kOn;
  config.listen_host = "127.0.0.1";
  config.listen_port = 0;
  config.data_dir = dir_.path();
  if (config.database.empty()) config.database = db_.location();
  // Zero threads in the given config means four.
  if (config.threads == 0) config.threads = 4;
  server_ = std::make_unique<server::Server>(config);
  server_->start();
}

TestServer::~TestServer() {
  server_->stop();
}

}  // namespace hourloom::test
