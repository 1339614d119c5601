/*
 * Accepts TCP connections on one endpoint and starts an HttpSession on a fresh strand for each.
 * The acceptor and its pause timer share one strand, so on_accept, stop and the back-off run one
 * at a time. run() must follow construction; it supplies the dispatcher and upgrade handler every
 * session uses. Failures from lack of resources pause accepting with a doubling back-off; other
 * failures are reported and accepting goes on.
 */
#include "http/listener.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <algorithm>
#include <stdexcept>

#include "util/log.hpp"

namespace hourloom::server::http {
namespace asio = boost::asio;
namespace beast = boost::beast;

Listener::Listener(asio::io_context& ioc, const asio::ip::tcp::endpoint& endpoint,
                   ConnectionTracker& tracker)
    : ioc_(ioc),
      acceptor_(asio::make_strand(ioc)),
      pause_(acceptor_.get_executor()),
      tracker_(tracker) {
  beast::error_code ec;
  auto check = [&](const char* what) {
    if (ec) {
      throw std::runtime_error(std::string("cannot ") + what + " " +
                               endpoint.address().to_string() + ":" +
                               std::to_string(endpoint.port()) + ": " + ec.message());
    }
  };
  acceptor_.open(endpoint.protocol(), ec);
  check("open");
  // Allows binding again while old connections on the port linger in TIME_WAIT.
  acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  check("configure");
  acceptor_.bind(endpoint, ec);
  check("listen on");
  acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  check("listen on");
}

void Listener::run(const Dispatcher& dispatcher, const UpgradeHandler& upgrade) {
  dispatcher_ = &dispatcher;
  upgrade_ = &upgrade;
  do_accept();
}

void Listener::stop() {
  asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
    beast::error_code ec;
    // Closing the acceptor ends a pending accept with operation_aborted; cancelling the timer ends
    // a back-off wait without accepting again.
    self->acceptor_.close(ec);
    self->pause_.cancel();
  });
}

void Listener::do_accept() {
  // The bound handler runs on the acceptor's strand.
  acceptor_.async_accept(asio::make_strand(ioc_),
                         beast::bind_front_handler(&Listener::on_accept, shared_from_this()));
}

namespace {
constexpr auto kFirstPause = std::chrono::milliseconds(10);
constexpr auto kLongestPause = std::chrono::milliseconds(500);
constexpr auto kReportEvery = std::chrono::seconds(10);

// Errors that say the process (or the system) has no room for another connection right now.
bool out_of_resources(const beast::error_code& ec) {
  return ec == asio::error::no_descriptors ||
         ec == boost::system::errc::too_many_files_open_in_system ||
         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}
}  // namespace

void Listener::on_accept(beast::error_code ec, asio::ip::tcp::socket socket) {
  // Once the acceptor is closed the loop stops here and nothing new is accepted.
  if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
  if (ec) {
    report(ec);
    if (out_of_resources(ec)) {
      // From zero, 0*2 is clamped up to 10 ms, then 20, 40 ... 320, and 640 is clamped to 500 ms.
      backoff_ = std::clamp(backoff_ * 2, kFirstPause, kLongestPause);
      pause_.expires_after(backoff_);
      pause_.async_wait([self = shared_from_this()](beast::error_code wait_error) {
        // A stop cancels the wait and wait_error is set, so accepting does not resume.
        if (!wait_error && self->acceptor_.is_open()) self->do_accept();
      });
      return;
    }
  } else {
    // A success resets the back-off, so the next resource failure starts again at 10 ms.
    backoff_ = std::chrono::milliseconds(0);
    beast::error_code ignored;
    // Turning off Nagle's algorithm sends small answers at once.
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    std::make_shared<HttpSession>(std::move(socket), *dispatcher_, *upgrade_, tracker_)->run();
  }
  // After other errors the next accept starts right away.
  do_accept();
}

// At most one line every ten seconds, telling how many failures were left out meanwhile.
void Listener::report(const beast::error_code& ec) {
  const auto now = std::chrono::steady_clock::now();
  // last_report_ starts at the zero time point, so the first failure is always logged.
  if (last_report_ != std::chrono::steady_clock::time_point{} && now - last_report_ < kReportEvery) {
    ++unreported_;
    return;
  }
  std::string line = "accept: " + ec.message();
  if (out_of_resources(ec)) line += "; pausing new connections until one closes";
  // Counts the failures skipped since the last line, then resets the count.
  if (unreported_ > 0) line += " (" + std::to_string(unreported_) + " failures not shown)";
  util::log_error(line);
  last_report_ = now;
  unreported_ = 0;
}

}  // namespace hourloom::server::http
