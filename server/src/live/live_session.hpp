#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "http/connection_tracker.hpp"
#include "http/router.hpp"
#include "http/types.hpp"
#include "live/gathering_stream.hpp"
#include "live/hub.hpp"

namespace hourloom::server::live {

// Answers a client's "get_current_state" by delivering the "current_state" frame to `to`, in
// order with the events of the user's changes.
using CurrentState = std::function<void(std::int64_t user_id, std::shared_ptr<Subscriber> to)>;

struct LiveLimits {
  // How long the socket may take nothing while frames wait before the connection is dropped.
  std::chrono::milliseconds stall_limit{30'000};
  // Frames waiting beyond this many bytes drop the connection however it drains (memory).
  std::size_t backlog_limit = 32 * 1024 * 1024;
};

// One WebSocket connection of the live channel. Frames to the client are gathered below the
// WebSocket layer and leave together whenever the socket can take them, so a slow client only
// ever delays itself, and a reading one never falls behind.
class LiveSession : public Subscriber,
                    public http::Stoppable,
                    public std::enable_shared_from_this<LiveSession> {
 public:
  LiveSession(boost::beast::tcp_stream&& stream, http::Caller caller, Hub& hub,
              const CurrentState& current_state, http::ConnectionTracker& tracker,
              LiveLimits limits);

  // Completes the upgrade with the client's request, then reads until the connection ends.
  void run(http::Request request);

  void deliver(std::shared_ptr<const std::string> frame) override;
  void close() override { close_with(boost::beast::websocket::close_code::policy_error); }
  void stop() override { close_with(boost::beast::websocket::close_code::going_away); }
  std::int64_t session_id() const override { return caller_.session_id; }

 private:
  void on_accept(boost::beast::error_code ec);
  void do_read();
  void on_read(boost::beast::error_code ec, std::size_t bytes);
  void queue(std::shared_ptr<const std::string> frame);
  void do_write();
  void on_write(boost::beast::error_code ec, std::size_t bytes);
  void end();
  void close_with(boost::beast::websocket::close_code code);
  void send_close();

  boost::beast::websocket::stream<GatheringStream> ws_;
  LiveLimits limits_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::shared_ptr<const std::string>> outbox_;
  http::Caller caller_;
  Hub& hub_;
  const CurrentState& current_state_;
  http::ConnectionTracker& tracker_;
  boost::beast::websocket::close_code close_code_ = boost::beast::websocket::close_code::normal;
  bool open_ = false;
  bool closing_ = false;
  bool ended_ = false;
};

}  // namespace hourloom::server::live
