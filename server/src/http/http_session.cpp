#include "http/http_session.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>

#include "util/log.hpp"

namespace hourloom::server::http {
namespace beast = boost::beast;
namespace asio = boost::asio;

namespace {
constexpr std::size_t kBodyLimit = 1024 * 1024;
constexpr std::uint32_t kHeaderLimit = 16 * 1024;
// Covers both a slow request and an idle keep-alive connection.
constexpr auto kReadTimeout = std::chrono::seconds(30);
constexpr auto kWriteTimeout = std::chrono::seconds(30);
}  // namespace

HttpSession::HttpSession(asio::ip::tcp::socket&& socket, const Dispatcher& dispatcher,
                         const UpgradeHandler& upgrade, ConnectionTracker& tracker)
    : stream_(std::move(socket)), dispatcher_(dispatcher), upgrade_(upgrade), tracker_(tracker) {
  beast::error_code ec;
  auto endpoint = stream_.socket().remote_endpoint(ec);
  if (!ec) peer_ = endpoint.address().to_string();
}

void HttpSession::run() {
  tracker_.add(shared_from_this());
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->do_read(); });
}

void HttpSession::stop() {
  asio::post(stream_.get_executor(), [self = shared_from_this()] {
    self->stopping_ = true;
    // A connection waiting for its next request goes now; one being answered goes after the
    // answer is written.
    if (!self->writing_) {
      beast::error_code ec;
      self->stream_.socket().cancel(ec);
    }
  });
}

void HttpSession::do_read() {
  if (stopping_) return do_close();
  parser_.emplace();
  parser_->body_limit(kBodyLimit);
  parser_->header_limit(kHeaderLimit);
  stream_.expires_after(kReadTimeout);
  beast_http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&HttpSession::on_read, shared_from_this()));
}

void HttpSession::on_read(beast::error_code ec, std::size_t) {
  if (ec == beast_http::error::end_of_stream || ec == asio::error::operation_aborted ||
      ec == beast::error::timeout) {
    return do_close();
  }
  if (ec == beast_http::error::body_limit) {
    return send(dispatcher_.reject(parser_->get(), Status::payload_too_large,
                                   "The request body is larger than 1 MiB."));
  }
  if (ec) {
    // Malformed requests get one plain answer; broken connections just end.
    if (&ec.category() == &beast_http::make_error_code(beast_http::error::bad_target).category()) {
      return send(dispatcher_.reject(parser_->get(), Status::bad_request, "Malformed request."));
    }
    return finish();
  }

  Request request = parser_->release();
  if (beast::websocket::is_upgrade(request) && upgrade_ && dispatcher_.host_allowed(request)) {
    stream_.expires_never();
    tracker_.remove(shared_from_this());
    auto refusal = upgrade_(stream_, request);
    if (!refusal) return;  // the live channel owns the connection now
    tracker_.add(shared_from_this());
    return send(std::move(*refusal));
  }
  send(dispatcher_.handle(request, peer_));
}

void HttpSession::send(Response&& response) {
  bool close = !response.keep_alive() || stopping_;
  if (close) response.keep_alive(false);
  response_ = std::make_shared<Response>(std::move(response));
  writing_ = true;
  stream_.expires_after(kWriteTimeout);
  beast_http::async_write(
      stream_, *response_,
      beast::bind_front_handler(&HttpSession::on_write, shared_from_this(), close));
}

void HttpSession::on_write(bool close, beast::error_code ec, std::size_t) {
  writing_ = false;
  response_.reset();
  if (ec) return finish();
  if (close) return do_close();
  do_read();
}

void HttpSession::do_close() {
  beast::error_code ec;
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ec);
  finish();
}

void HttpSession::finish() {
  beast::error_code ec;
  stream_.socket().close(ec);
  tracker_.remove(shared_from_this());
}

}  // namespace hourloom::server::http
