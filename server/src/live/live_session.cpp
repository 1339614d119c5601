/*
 * Runs one live WebSocket connection from upgrade to teardown. run registers the session with the
 * tracker and the hub, sets the timeouts and the frame limit, then answers the upgrade; on_read
 * answers each client message with a pong, an error or a current-state request, and reads again.
 * Frames from outside arrive through deliver, which posts onto the stream's executor; queue
 * appends them to outbox_ and keeps at most one write in flight, with on_write chaining the rest.
 * open_, closing_ and ended_ order the handshake, a requested close and teardown: a close asked
 * for before the handshake, or during a write, waits for it to finish. end runs once, leaving the
 * hub and tracker and closing the socket.
 */
#include "live/live_session.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/json.hpp>
#include <chrono>

#include "util/json_text.hpp"
#include "util/log.hpp"

namespace hourloom::server::live {
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace json = boost::json;

namespace {
// Upper bound on one incoming message; a larger one makes the read fail, which ends the session.
constexpr std::size_t kFrameLimit = 64 * 1024;

// Wraps the serialised text in the shared, immutable form that queue and outbox_ hold.
std::shared_ptr<const std::string> frame_of(const json::object& message) {
  return std::make_shared<const std::string>(util::to_json_text(message));
}
}  // namespace

LiveSession::LiveSession(beast::tcp_stream&& stream, http::Caller caller, Hub& hub,
                         const CurrentState& current_state, http::ConnectionTracker& tracker,
                         LiveLimits limits)
    : ws_(std::move(stream), limits.stall_limit),
      limits_(limits),
      caller_(caller),
      hub_(hub),
      current_state_(current_state),
      tracker_(tracker) {}

void LiveSession::run(http::Request request) {
  tracker_.add(shared_from_this());
  ws_.set_option(
      websocket::stream_base::timeout{std::chrono::seconds(30), std::chrono::seconds(120), false});
  ws_.read_message_max(kFrameLimit);
  ws_.set_option(websocket::stream_base::decorator(
      [](websocket::response_type& res) { res.set(beast::http::field::server, "hourloom"); }));
  auto self = shared_from_this();
  // Registered before the handshake is answered: once the client holds an open connection, no
  // event or close meant for it can slip past. Frames queued meanwhile wait for the handshake.
  hub_.join(caller_.user_id, self);
  // The request is kept alive until the handshake has been answered.
  auto held = std::make_shared<http::Request>(std::move(request));
  // The lambda holds `held` so the request outlives async_accept, and `self` keeps the session
  // alive until the handler runs.
  ws_.async_accept(*held, [self, held](beast::error_code ec) { self->on_accept(ec); });
}

void LiveSession::on_accept(beast::error_code ec) {
  // A failed handshake goes straight to teardown, which also undoes the hub and tracker
  // registration made in run.
  if (ec) return end();
  open_ = true;
  util::log_info("live: connection opened for user " + std::to_string(caller_.user_id));
  // queue starts no write while open_ is false, so frames that arrived during the handshake are
  // still waiting and their first write is started here.
  if (!outbox_.empty()) {
    do_write();  // a close asked for meanwhile follows the queued frames
  } else if (closing_) {
    return send_close();
  }
  // Beast allows one read and one write in flight together, so reading starts even while the
  // queued frames are being written.
  do_read();
}

void LiveSession::do_read() {
  ws_.async_read(buffer_, beast::bind_front_handler(&LiveSession::on_read, shared_from_this()));
}

void LiveSession::on_read(beast::error_code ec, std::size_t) {
  if (ec) return end();
  // The whole message is copied out and the buffer emptied, so the next read starts from nothing.
  std::string text = beast::buffers_to_string(buffer_.data());
  buffer_.consume(buffer_.size());

  boost::system::error_code parse_error;
  json::value message = json::parse(text, parse_error);
  // Null when the text fails to parse, is not an object, or has no "type" member.
  const json::value* type =
      !parse_error && message.is_object() ? message.as_object().if_contains("type") : nullptr;
  if (!type || !type->is_string()) {
    queue(frame_of(
        {{"type", "error"}, {"message", "Messages must be JSON objects with a \"type\"."}}));
  } else if (type->as_string() == "ping") {
    queue(frame_of({{"type", "pong"}}));
  } else if (type->as_string() == "get_current_state") {
    // The callback delivers its answer later through deliver, so nothing is queued here.
    current_state_(caller_.user_id, shared_from_this());
  } else {
    queue(frame_of(
        {{"type", "error"},
         {"message", "Unknown message type \"" + std::string(type->as_string()) + "\"."}}));
  }
  // Reads again after every message, malformed ones included; only a read error ends the loop.
  do_read();
}

void LiveSession::deliver(std::shared_ptr<const std::string> frame) {
  // Posting runs queue on the stream's executor, so outbox_ and the flags are touched only there,
  // whichever thread calls deliver.
  boost::asio::post(ws_.get_executor(),
                    [self = shared_from_this(), frame = std::move(frame)]() mutable {
                      self->queue(std::move(frame));
                    });
}

void LiveSession::queue(std::shared_ptr<const std::string> frame) {
  // Once a close is requested or the session has ended, new frames are dropped.
  if (closing_ || ended_) return;
  // backlog() counts bytes waiting below the WebSocket layer; with the default 32 MiB limit, a
  // client more than that behind is dropped instead of growing the queue.
  if (ws_.next_layer().backlog() > limits_.backlog_limit) {
    util::log_info("live: dropping a connection that is too far behind");
    return end();
  }
  outbox_.push_back(std::move(frame));
  // A size of one means no write was in flight; otherwise on_write reaches this frame in turn.
  if (open_ && outbox_.size() == 1) do_write();
}

void LiveSession::do_write() {
  ws_.text(true);
  ws_.async_write(boost::asio::buffer(*outbox_.front()),
                  beast::bind_front_handler(&LiveSession::on_write, shared_from_this()));
}

void LiveSession::on_write(beast::error_code ec, std::size_t) {
  if (ec) return end();
  // The written frame stays at the front until this point because the write buffer points into its
  // string.
  outbox_.pop_front();
  // Once closing, unwritten frames are discarded and the close frame follows the one just written.
  if (closing_) {
    outbox_.clear();
    return send_close();
  }
  if (!outbox_.empty()) do_write();
}

void LiveSession::close_with(websocket::close_code code) {
  // dispatch runs the lambda inline when already on the executor, and otherwise hops onto it.
  boost::asio::dispatch(ws_.get_executor(), [self = shared_from_this(), code] {
    // Only the first request sets the close code; later ones are ignored.
    if (self->closing_ || self->ended_) return;
    self->closing_ = true;
    self->close_code_ = code;
    if (!self->open_) return;  // the handshake completion sees the flag
    // A write in flight finishes first; the close frame follows it.
    if (self->outbox_.empty()) self->send_close();
  });
}

void LiveSession::send_close() {
  // The session ends whatever the close handshake returns.
  ws_.async_close(close_code_, [self = shared_from_this()](beast::error_code) { self->end(); });
}

void LiveSession::end() {
  // Several failing handlers can reach here, for example a read and a write that both fail; the
  // flag makes teardown run once.
  if (ended_) return;
  ended_ = true;
  if (open_) util::log_info("live: connection closed for user " + std::to_string(caller_.user_id));
  hub_.leave(caller_.user_id, this);
  tracker_.remove(shared_from_this());
  beast::error_code ec;
  // Closing the socket aborts any pending read or write, whose handlers then call end again and
  // return at once.
  beast::get_lowest_layer(ws_).socket().close(ec);
}

}  // namespace hourloom::server::live
