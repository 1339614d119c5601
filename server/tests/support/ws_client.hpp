#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace hourloom::test {

// A live-channel client: messages are read on a background thread into a queue, so a test can
// wait for the next one with a time-out.
class WsClient {
 public:
  // Connects to /ws/time-tracking/?token=TOKEN; `status()` tells how the handshake went
  // (101 when open, else the server's refusal status).
  WsClient(std::uint16_t port, const std::string& token, const std::string& origin = "");
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;
  ~WsClient();

  int status() const { return status_; }
  bool open() const { return status_ == 101; }

  void send(const boost::json::value& message);
  void send_text(const std::string& text);
  // The next message, or none when nothing arrives in time (or the connection has closed).
  std::optional<boost::json::object> next(
      std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The next message of this type, skipping others.
  std::optional<boost::json::object> next_of(
      const std::string& type, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Waits until the server closes the connection.
  bool wait_closed(std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  void read_loop();

  boost::asio::io_context ioc_;
  std::unique_ptr<boost::beast::websocket::stream<boost::beast::tcp_stream>> ws_;
  boost::beast::flat_buffer buffer_;
  int status_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<boost::json::object> messages_;
  bool closed_ = false;
};

}  // namespace hourloom::test
