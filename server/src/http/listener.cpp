#include "http/listener.hpp"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <stdexcept>

#include "util/log.hpp"

namespace hourloom::server::http {
namespace asio = boost::asio;
namespace beast = boost::beast;

Listener::Listener(asio::io_context& ioc, const asio::ip::tcp::endpoint& endpoint,
                   ConnectionTracker& tracker)
    : ioc_(ioc), acceptor_(asio::make_strand(ioc)), tracker_(tracker) {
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
    self->acceptor_.close(ec);
  });
}

void Listener::do_accept() {
  acceptor_.async_accept(asio::make_strand(ioc_),
                         beast::bind_front_handler(&Listener::on_accept, shared_from_this()));
}

void Listener::on_accept(beast::error_code ec, asio::ip::tcp::socket socket) {
  if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
  if (ec) {
    util::log_error("accept: " + ec.message());
  } else {
    beast::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    std::make_shared<HttpSession>(std::move(socket), *dispatcher_, *upgrade_, tracker_)->run();
  }
  do_accept();
}

}  // namespace hourloom::server::http
