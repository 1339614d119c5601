#include "http/http_session.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>

#include "util/log.hpp"

namespace hourloom::server::http {
namespace beast = boost::beast;
namespace asio = boost::asio;

namespace {
constexpr std::uint32_t kHeaderLimit = 16 * 1024;
// Covers both a slow request and an idle keep-alive connection.
constexpr auto kReadTimeout = std::chrono::seconds(30);
constexpr auto kWriteTimeout = std::chrono::seconds(30);
// Room for each read of a large body. A read takes at most the buffer's free room, which after
// the header is a few hundred bytes: a 5 MB body then took thousands of reads (a fifth of a
// second on loopback) instead of about eighty.
constexpr std::size_t kBodyReadRoom = 65'536;

std::string size_text(std::size_t bytes) {
  return std::to_string(bytes / (1024 * 1024)) + " MiB";
}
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
  parser_->header_limit(kHeaderLimit);
  // The parser weighs a Content-Length against its limit as soon as the header is in: it may
  // not refuse what some route takes. Each route's own limit is applied below.
  parser_->body_limit(dispatcher_.largest_body_limit());
  stream_.expires_after(kReadTimeout);
  // The header first: the route decides how large a body may be.
  beast_http::async_read_header(
      stream_, buffer_, *parser_,
      beast::bind_front_handler(&HttpSession::on_header, shared_from_this()));
}

void HttpSession::on_header(beast::error_code ec, std::size_t bytes) {
  if (ec) return on_read(ec, bytes);
  body_limit_ = dispatcher_.body_limit(parser_->get());
  if (auto length = parser_->content_length(); length && *length > body_limit_) {
    return on_read(beast_http::error::body_limit, 0);
  }
  parser_->body_limit(body_limit_);
  if (!parser_->is_done() &&
      (!parser_->content_length() || *parser_->content_length() > kBodyReadRoom / 4)) {
    buffer_.reserve(kBodyReadRoom);
  }
  beast_http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&HttpSession::on_read, shared_from_this()));
}

void HttpSession::on_read(beast::error_code ec, std::size_t) {
  if (ec == beast_http::error::end_of_stream || ec == asio::error::operation_aborted ||
      ec == beast::error::timeout) {
    return do_close();
  }
  if (ec == beast_http::error::body_limit) {
    return send(
        dispatcher_.reject(parser_->get(), Status::payload_too_large,
                           "The request body is larger than " + size_text(body_limit_) + "."));
  }
  if (ec) {
    // Malformed requests get one plain answer; broken connections just end.
    if (&ec.category() == &beast_http::make_error_code(beast_http::error::bad_target).category()) {
      return send(dispatcher_.reject(parser_->get(), Status::bad_request, "Malformed request."));
    }
    return finish();
  }

  Request request = parser_->release();
  // An idle keep-alive connection holds no more than it needs.
  if (buffer_.capacity() >= kBodyReadRoom) buffer_.shrink_to_fit();
  if (beast::websocket::is_upgrade(request) && upgrade_.authorize &&
      dispatcher_.host_allowed(request)) {
    return upgrade(std::move(request));
  }
  // The answer comes back from the route's lane; until then the I/O threads are free, and the
  // pending answer keeps the I/O context running.
  auto back = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
  dispatcher_.handle(
      std::move(request), peer_,
      [self = shared_from_this(), back](Response response, std::shared_ptr<BodyStream> body) {
        asio::post(back, [self, response = std::move(response), body = std::move(body)]() mutable {
          self->send(std::move(response), std::move(body));
        });
      });
}

void HttpSession::upgrade(Request&& request) {
  stream_.expires_never();
  auto held = std::make_shared<Request>(std::move(request));
  auto back = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
  dispatcher_.post(Lane::kRead, [self = shared_from_this(), held, back] {
    auto verdict =
        std::make_shared<std::variant<Response, Caller>>(self->upgrade_.authorize(*held));
    asio::post(back, [self, held, verdict] {
      if (auto* refusal = std::get_if<Response>(verdict.get())) {
        return self->send(std::move(*refusal));
      }
      if (self->stopping_) return self->do_close();
      self->tracker_.remove(self);
      // The live channel owns the connection from here.
      self->upgrade_.open(self->stream_, std::move(*held), std::get<Caller>(*verdict));
    });
  });
}

void HttpSession::send(Response&& response, std::shared_ptr<BodyStream> body) {
  bool close = !response.keep_alive() || stopping_;
  if (close) response.keep_alive(false);
  response_ = std::make_shared<Response>(std::move(response));
  writing_ = true;
  stream_.expires_after(kWriteTimeout);
  if (!body) {
    return beast_http::async_write(
        stream_, *response_,
        beast::bind_front_handler(&HttpSession::on_write, shared_from_this(), close));
  }
  body_ = std::move(body);
  serializer_.emplace(*response_);
  beast_http::async_write_header(
      stream_, *serializer_, [self = shared_from_this(), close](beast::error_code ec, std::size_t) {
        self->next_piece(close, ec);
      });
}

void HttpSession::next_piece(bool close, beast::error_code ec) {
  if (ec) return on_write(close, ec, 0);
  // Pieces are produced in the read lane, one at a time, each once the last has left: a slow
  // reader holds back the producer instead of filling memory.
  auto back = asio::prefer(stream_.get_executor(), asio::execution::outstanding_work.tracked);
  dispatcher_.post(Lane::kRead, [self = shared_from_this(), close, back] {
    std::optional<std::string> piece;
    bool failed = false;
    try {
      piece = self->body_->next();
    } catch (const std::exception& e) {
      util::log_error(std::string("streamed answer failed: ") + e.what());
      failed = true;
    }
    asio::post(back, [self, close, piece = std::move(piece), failed]() mutable {
      self->write_piece(close, std::move(piece), failed);
    });
  });
}

void HttpSession::write_piece(bool close, std::optional<std::string> piece, bool failed) {
  // Half an answer cannot become an error answer any more: the cut connection tells the client.
  if (failed) return finish();
  stream_.expires_after(kWriteTimeout);
  auto self = shared_from_this();
  if (!piece) {
    return asio::async_write(stream_, beast_http::make_chunk_last(),
                             [self, close](beast::error_code ec, std::size_t bytes) {
                               self->on_write(close, ec, bytes);
                             });
  }
  piece_ = std::move(*piece);
  asio::async_write(
      stream_, beast_http::make_chunk(asio::buffer(piece_)),
      [self, close](beast::error_code ec, std::size_t) { self->next_piece(close, ec); });
}

void HttpSession::on_write(bool close, beast::error_code ec, std::size_t) {
  writing_ = false;
  response_.reset();
  serializer_.reset();
  body_.reset();
  piece_.clear();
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
