#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>
#include <optional>

#include "http/connection_tracker.hpp"
#include "http/dispatcher.hpp"

namespace hourloom::server::http {

// Takes a WebSocket upgrade request: either moves the connection out of `stream` and answers
// nothing, or refuses with an answer and leaves the connection where it is.
using UpgradeHandler =
    std::function<std::optional<Response>(boost::beast::tcp_stream& stream, Request& request)>;

// One HTTP/1.1 connection: reads requests one at a time (keep-alive), answers each through the
// dispatcher, and closes on errors, time-outs or a stop.
class HttpSession : public Stoppable, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket&& socket, const Dispatcher& dispatcher,
              const UpgradeHandler& upgrade, ConnectionTracker& tracker);

  void run();
  void stop() override;

 private:
  void do_read();
  void on_read(boost::beast::error_code ec, std::size_t bytes);
  void send(Response&& response);
  void on_write(bool close, boost::beast::error_code ec, std::size_t bytes);
  void do_close();
  void finish();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<beast_http::request_parser<beast_http::string_body>> parser_;
  std::shared_ptr<Response> response_;
  const Dispatcher& dispatcher_;
  const UpgradeHandler& upgrade_;
  ConnectionTracker& tracker_;
  std::string peer_;
  bool writing_ = false;
  bool stopping_ = false;
};

}  // namespace hourloom::server::http
