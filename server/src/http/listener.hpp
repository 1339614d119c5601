#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>

#include "http/connection_tracker.hpp"
#include "http/dispatcher.hpp"
#include "http/http_session.hpp"

namespace hourloom::server::http {

// Accepts connections and starts a session for each, each on its own strand.
class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Binds at once, so a taken port is reported to the caller before anything runs.
  Listener(boost::asio::io_context& ioc, const boost::asio::ip::tcp::endpoint& endpoint,
           ConnectionTracker& tracker);

  // Starts accepting; the dispatcher and upgrade handler must outlive the listener.
  void run(const Dispatcher& dispatcher, const UpgradeHandler& upgrade);
  void stop();
  boost::asio::ip::tcp::endpoint local_endpoint() const { return acceptor_.local_endpoint(); }

 private:
  void do_accept();
  void on_accept(boost::beast::error_code ec, boost::asio::ip::tcp::socket socket);
  void report(const boost::beast::error_code& ec);

  boost::asio::io_context& ioc_;
  boost::asio::ip::tcp::acceptor acceptor_;
  // Out of descriptors, a failed accept leaves the connection waiting and would fail again at
  // once: the listener pauses on this timer instead of spinning.
  boost::asio::steady_timer pause_;
  std::chrono::milliseconds backoff_{0};
  std::chrono::steady_clock::time_point last_report_{};
  std::size_t unreported_ = 0;
  const Dispatcher* dispatcher_ = nullptr;
  const UpgradeHandler* upgrade_ = nullptr;
  ConnectionTracker& tracker_;
};

}  // namespace hourloom::server::http
