#pragma once

#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "util/log.hpp"

namespace hourloom::server::live {

// The layer under a live connection's WebSocket stream that gathers its writes. Each write is
// copied into a pending buffer and completes at once; whatever is pending leaves in one socket
// write as soon as the previous one is done. So frames queued while the socket was busy go out
// together, however many there are, and a reader that reads is never left behind.
//
// A socket that takes no byte for `stall_limit` while data waits has stopped draining (its
// reader is gone or stuck): it is closed, and every operation on the stream then fails.
class GatheringStream {
 public:
  using executor_type = boost::beast::tcp_stream::executor_type;
  using next_layer_type = boost::beast::tcp_stream;

  GatheringStream(boost::beast::tcp_stream&& stream, std::chrono::milliseconds stall_limit)
      : state_(std::make_shared<State>(std::move(stream), stall_limit)) {}

  executor_type get_executor() noexcept { return state_->stream.get_executor(); }
  boost::beast::tcp_stream& next_layer() noexcept { return state_->stream; }
  const boost::beast::tcp_stream& next_layer() const noexcept { return state_->stream; }

  // Bytes written to this layer that the socket has not taken yet.
  std::size_t backlog() const noexcept {
    return state_->pending.size() + state_->sending.size() - state_->sent;
  }

  template <class MutableBufferSequence, class ReadHandler>
  auto async_read_some(const MutableBufferSequence& buffers, ReadHandler&& handler) {
    return state_->stream.async_read_some(buffers, std::forward<ReadHandler>(handler));
  }

  template <class ConstBufferSequence, class WriteHandler>
  auto async_write_some(const ConstBufferSequence& buffers, WriteHandler&& handler) {
    return boost::asio::async_initiate<WriteHandler, void(boost::beast::error_code, std::size_t)>(
        [state = state_](auto&& done, const ConstBufferSequence& data) {
          boost::beast::error_code ec = state->failed;
          std::size_t size = 0;
          if (!ec) {
            for (auto piece : boost::beast::buffers_range_ref(data)) {
              state->pending.append(static_cast<const char*>(piece.data()), piece.size());
              size += piece.size();
            }
            flush(state);
          }
          boost::asio::post(state->stream.get_executor(),
                            boost::beast::bind_front_handler(std::move(done), ec, size));
        },
        handler, buffers);
  }

  // Calls `done` once nothing is waiting any more, or the socket has failed.
  void when_drained(std::function<void(boost::beast::error_code)> done) {
    if (state_->failed || backlog() == 0) {
      boost::asio::post(state_->stream.get_executor(),
                        [done = std::move(done), ec = state_->failed] { done(ec); });
      return;
    }
    state_->on_drained = std::move(done);
  }

 private:
  struct State {
    State(boost::beast::tcp_stream&& s, std::chrono::milliseconds limit)
        : stream(std::move(s)), timer(stream.get_executor()), stall_limit(limit) {}
    boost::beast::tcp_stream stream;
    boost::asio::steady_timer timer;
    std::chrono::milliseconds stall_limit;
    std::string pending;  // not yet handed to the socket
    std::string sending;  // handed to the socket; `sent` bytes of it taken
    std::size_t sent = 0;
    bool writing = false;
    std::uint64_t round = 0;  // which socket write the stall timer watches
    boost::beast::error_code failed;
    std::function<void(boost::beast::error_code)> on_drained;
  };

  static void drained(State& state) {
    if (auto done = std::exchange(state.on_drained, nullptr)) done(state.failed);
  }

  static void flush(const std::shared_ptr<State>& state) {
    if (state->writing || state->failed) return;
    if (state->sent == state->sending.size()) {
      state->sending.clear();
      state->sent = 0;
      std::swap(state->sending, state->pending);
    }
    if (state->sending.empty()) return drained(*state);
    state->writing = true;
    const std::uint64_t round = ++state->round;
    state->timer.expires_after(state->stall_limit);
    state->timer.async_wait([state, round](boost::beast::error_code ec) {
      if (ec || !state->writing || state->round != round) return;
      util::log_info("live: dropping a connection whose socket stopped taking data");
      boost::beast::error_code ignored;
      state->stream.socket().close(ignored);
    });
    state->stream.async_write_some(boost::asio::buffer(state->sending.data() + state->sent,
                                                       state->sending.size() - state->sent),
                                   [state](boost::beast::error_code ec, std::size_t bytes) {
                                     state->writing = false;
                                     state->timer.cancel();
                                     if (ec) {
                                       state->failed = ec;
                                       return drained(*state);
                                     }
                                     state->sent += bytes;
                                     flush(state);
                                   });
  }

  std::shared_ptr<State> state_;
};

// The WebSocket closing handshake ends with a teardown of the socket: whatever is still
// pending (the close frame) leaves first.
template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, GatheringStream& stream,
                    TeardownHandler&& handler) {
  auto held = std::make_shared<std::decay_t<TeardownHandler>>(std::move(handler));
  stream.when_drained(
      [&socket = stream.next_layer().socket(), role, held](boost::beast::error_code) {
        using boost::beast::websocket::async_teardown;
        async_teardown(role, socket, std::move(*held));
      });
}

inline void teardown(boost::beast::role_type role, GatheringStream& stream,
                     boost::beast::error_code& ec) {
  using boost::beast::websocket::teardown;
  teardown(role, stream.next_layer().socket(), ec);
}

}  // namespace hourloom::server::live
