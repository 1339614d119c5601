/*
 * The constructor connects a Beast WebSocket synchronously. After that, one reader thread runs the
 * io_context: each completed read is parsed and queued under the mutex, and the condition variable
 * wakes next and wait_closed. Writes and the final socket close are posted to that same
 * io_context, so only the reader thread touches the stream once it is running.
 */
#include "support/ws_client.hpp"

#include <boost/asio/post.hpp>

namespace hourloom::test {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace json = boost::json;

WsClient::WsClient(std::uint16_t port, const std::string& token, const std::string& origin) {
  ws_ = std::make_unique<websocket::stream<beast::tcp_stream>>(ioc_);
  beast::get_lowest_layer(*ws_).connect(
      asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  if (!origin.empty()) {
    ws_->set_option(websocket::stream_base::decorator(
        [origin](websocket::request_type& req) { req.set(beast::http::field::origin, origin); }));
  }
  websocket::response_type response;
  beast::error_code ec;
  // A refused handshake still fills response, so status_ holds the server's answer (for example
  // 401) and no reader thread starts.
  ws_->handshake(response, "127.0.0.1:" + std::to_string(port), "/ws/time-tracking/?token=" + token,
                 ec);
  status_ = response.result_int();
  if (ec) {
    closed_ = true;
    return;
  }
  reader_ = std::thread([this] { read_loop(); });
}

WsClient::~WsClient() {
  if (reader_.joinable()) {
    // Closing the socket on the io_context thread makes the pending read fail. The loop then stops
    // arming new reads, run() returns, and join can finish.
    asio::post(ioc_, [this] {
      beast::error_code ec;
      beast::get_lowest_layer(*ws_).socket().close(ec);
    });
    reader_.join();
  }
}

void WsClient::read_loop() {
  // Each successful completion arms the next read, so one read is outstanding at a time until the
  // first error ends the chain.
  std::function<void()> read_one = [&] {
    ws_->async_read(buffer_, [&](beast::error_code ec, std::size_t) {
      std::lock_guard lock(mutex_);
      if (ec) {
        closed_ = true;
        changed_.notify_all();
        return;
      }
      boost::system::error_code parse_error;
      auto value = json::parse(beast::buffers_to_string(buffer_.data()), parse_error);
      // The buffer is emptied after each frame, so the next read starts clean and frames do not
      // run together.
      buffer_.consume(buffer_.size());
      // Frames that are not JSON objects are dropped, but they still wake waiters.
      if (!parse_error && value.is_object()) messages_.push_back(value.as_object());
      changed_.notify_all();
      read_one();
    });
  };
  read_one();
  ioc_.run();
}

void WsClient::send_text(const std::string& text) {
  std::promise<void> done;
  // Blocks until the reader thread has done the write. done and text outlive the posted handler
  // because this call waits for it.
  asio::post(ioc_, [&] {
    beast::error_code ec;
    ws_->text(true);
    ws_->write(asio::buffer(text), ec);
    done.set_value();
  });
  done.get_future().wait();
}

void WsClient::send(const json::value& message) {
  send_text(json::serialize(message));
}

std::optional<json::object> WsClient::next(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return !messages_.empty() || closed_; });
  // Messages already queued are handed out even after the close. Only an empty queue answers none.
  if (messages_.empty()) return std::nullopt;
  auto message = std::move(messages_.front());
  messages_.pop_front();
  return message;
}

std::optional<json::object> WsClient::next_of(const std::string& type,
                                              std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // All skipped messages share one deadline, so the total wait stays within timeout however many
    // other messages arrive first.
    if (left.count() <= 0) return std::nullopt;
    auto message = next(left);
    if (!message) return std::nullopt;
    if (message->at("type") == json::string_view(type)) return message;
  }
}

bool WsClient::wait_closed(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return closed_; });
}

}  // namespace hourloom::test
