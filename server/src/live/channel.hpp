#pragma once

#include <boost/beast/core/tcp_stream.hpp>
#include <cstdint>
#include <memory>
#include <variant>

#include "app.hpp"
#include "http/connection_tracker.hpp"
#include "http/cors.hpp"
#include "http/dispatcher.hpp"
#include "http/http_session.hpp"
#include "live/live_session.hpp"

namespace hourloom::server::live {

// The live channel at /ws/time-tracking/ as a running server offers it: who may open it, the
// connections it opens, their answer to "get_current_state", and what closes them or reaches
// them from the database (sessions revoked here, events and closings from other instances).
class Channel {
 public:
  // Takes over the app's signal and revocation hooks; everything given must outlive it.
  Channel(App& app, const http::Dispatcher& dispatcher, const http::Cors& cors,
          http::ConnectionTracker& tracker, LiveLimits limits);
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // What the listener hands WebSocket upgrade requests to.
  const http::UpgradeHandler& upgrade() const { return upgrade_; }

 private:
  std::variant<http::Response, http::Caller> authorize(const http::Request& request) const;
  void open(boost::beast::tcp_stream& stream, http::Request request, const http::Caller& caller);
  void send_current_state(std::int64_t user_id, std::shared_ptr<Subscriber> to) const;

  App& app_;
  const http::Dispatcher& dispatcher_;
  const http::Cors& cors_;
  http::ConnectionTracker& tracker_;
  LiveLimits limits_;
  // Held by reference by every open connection.
  CurrentState current_state_;
  http::UpgradeHandler upgrade_;
};

}  // namespace hourloom::server::live
