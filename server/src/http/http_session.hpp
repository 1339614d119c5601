#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "http/connection_tracker.hpp"
#include "http/dispatcher.hpp"

namespace hourloom::server::http {

// Opens the live channel for a WebSocket upgrade request.
struct UpgradeHandler {
  // In the read lane: the caller whose token may open the channel, or the refusal to answer.
  std::function<std::variant<Response, Caller>(const Request& request)> authorize;
  // On the connection's strand: takes the connection over (moves it out of `stream`).
  std::function<void(boost::beast::tcp_stream& stream, Request request, const Caller& caller)> open;
};

// One HTTP/1.1 connection: reads requests one at a time (keep-alive), has each answered through
// the dispatcher, and closes on errors, time-outs or a stop.
class HttpSession : public Stoppable, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::asio::ip::tcp::socket&& socket, const Dispatcher& dispatcher,
              const UpgradeHandler& upgrade, ConnectionTracker& tracker);

  void run();
  void stop() override;

 private:
  void do_read();
  void on_header(boost::beast::error_code ec, std::size_t bytes);
  void on_read(boost::beast::error_code ec, std::size_t bytes);
  void upgrade(Request&& request);
  void send(Response&& response, std::shared_ptr<BodyStream> body = nullptr);
  void next_piece(bool close, boost::beast::error_code ec);
  void write_piece(bool close, std::optional<std::string> piece, bool failed);
  void on_write(bool close, boost::beast::error_code ec, std::size_t bytes);
  void do_close();
  void finish();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<beast_http::request_parser<beast_http::string_body>> parser_;
  std::size_t body_limit_ = kDefaultBodyLimit;
  std::shared_ptr<Response> response_;
  std::optional<beast_http::response_serializer<beast_http::string_body>> serializer_;
  std::shared_ptr<BodyStream> body_;
  std::string piece_;
  const Dispatcher& dispatcher_;
  const UpgradeHandler& upgrade_;
  ConnectionTracker& tracker_;
  std::string peer_;
  bool writing_ = false;
  bool stopping_ = false;
};

}  // namespace hourloom::server::http
