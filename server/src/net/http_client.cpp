/*
 * Sends a URL-encoded form by POST over plain HTTP or HTTPS and blocks until the answer arrives.
 * post_form parses the address into a Url, builds the request and drives the run coroutine on a
 * private io_context. run resolves the host, connects (with a TLS handshake and certificate check
 * for https) and hands the stream to exchange, which writes the request and reads one response
 * under a body limit. Each failed step throws HttpError through check. The completion handler
 * passes the exception or the answer back to the calling thread, and a run_for bound turns an
 * exchange that never finishes into a time-out.
 */
#include "net/http_client.hpp"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <cctype>
#include <optional>

namespace hourloom::server::net {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

struct Url {
  bool tls = false;
  std::string host;       // without brackets
  std::string port;       // decimal
  std::string authority;  // as written, for the Host header
  std::string target;     // path and query
};

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

Url parse_url(std::string_view text) {
  Url url;
  if (starts_with_nocase(text, "https://")) {
    url.tls = true;
    text.remove_prefix(8);
  } else if (starts_with_nocase(text, "http://")) {
    text.remove_prefix(7);
  } else {
    throw HttpError("only http:// and https:// addresses are supported");
  }
  auto end = text.find_first_of("/?#");
  url.authority = std::string(text.substr(0, end));
  std::string_view rest = end == std::string_view::npos ? "" : text.substr(end);
  rest = rest.substr(0, rest.find('#'));
  url.target = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
  if (url.authority.find('@') != std::string::npos) {
    throw HttpError("addresses with user information are not supported");
  }

  std::string_view authority = url.authority;
  std::string_view port;
  // A bracketed IPv6 host: "[::1]:8443" gives host "::1" and port "8443".
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) throw HttpError("malformed address");
    url.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') throw HttpError("malformed address");
      port = after.substr(1);
    }
  } else {
    auto colon = authority.rfind(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  if (url.host.empty()) throw HttpError("the address names no host");
  if (port.empty()) {
    url.port = url.tls ? "443" : "80";
  } else {
    // At most five digits, so stoi cannot overflow; "99999" passes the digit check but fails the
    // range check, and "0" is rejected.
    bool digits = port.size() <= 5;
    for (char c : port) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits || std::stoi(std::string(port)) == 0 || std::stoi(std::string(port)) > 65535) {
      throw HttpError("the address has an invalid port");
    }
    url.port = std::string(port);
  }
  return url;
}

// True when the host is a numeric IPv4 or IPv6 address rather than a name.
bool is_ip_literal(const std::string& host) {
  boost::system::error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

// Throws when a step failed, naming the step and the host.
void check(const boost::system::error_code& ec, std::string_view step, const Url& url) {
  if (!ec) return;
  std::string reason;
  // A time-out comes from the tcp_stream's expiry, set from the caller's deadline.
  if (ec == beast::error::timeout) {
    reason = "timed out";
  } else if (ec == http::error::body_limit || ec == http::error::buffer_overflow) {
    reason = "the answer is too large";
  } else {
    reason = ec.message();
  }
  std::string message(step);
  message += ' ';
  message += url.host;
  message += ": ";
  message += reason;
  throw HttpError(message);
}

template <class Stream>
asio::awaitable<HttpAnswer> exchange(Stream& stream, const http::request<http::string_body>& req,
                                     const Url& url, std::size_t max_answer_bytes) {
  boost::system::error_code ec;
  co_await http::async_write(stream, req, asio::redirect_error(asio::use_awaitable, ec));
  check(ec, "cannot send to", url);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // A body longer than this makes the read fail with body_limit, which check reports as too large.
  parser.body_limit(max_answer_bytes);
  co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
  check(ec, "no answer from", url);
  auto& response = parser.get();
  co_return HttpAnswer{static_cast<int>(response.result_int()), std::move(response.body())};
}

asio::awaitable<HttpAnswer> run(const Url& url, const http::request<http::string_body>& req,
                                std::size_t max_answer_bytes, Clock::time_point deadline) {
  auto executor = co_await asio::this_coro::executor;
  boost::system::error_code ec;
  tcp::resolver resolver(executor);
  auto endpoints = co_await resolver.async_resolve(url.host, url.port,
                                                   asio::redirect_error(asio::use_awaitable, ec));
  check(ec, "cannot resolve", url);

  if (!url.tls) {
    beast::tcp_stream stream(executor);
    // A tcp_stream expiry holds for every later operation until it is changed, so this one
    // deadline covers connect, write and read.
    stream.expires_at(deadline);
    co_await stream.async_connect(endpoints, asio::redirect_error(asio::use_awaitable, ec));
    check(ec, "cannot connect to", url);
    co_return co_await exchange(stream, req, url, max_answer_bytes);
  }

  // Each request builds its own context, loading the default trust locations for verification.
  ssl::context context(ssl::context::tls_client);
  context.set_default_verify_paths();
  context.set_verify_mode(ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(executor, context);
  SSL* native = stream.native_handle();
  // The certificate must name the host we asked for; SNI is only for names, never addresses.
  if (is_ip_literal(url.host)) {
    // For an address, the certificate must carry that IP; for a name, SNI is sent and the
    // certificate's host name is checked against it.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(native), url.host.c_str());
  } else {
    SSL_set_tlsext_host_name(native, url.host.c_str());
    SSL_set1_host(native, url.host.c_str());
  }
  // Set on the lowest layer, so the deadline also bounds the TLS handshake and the exchange.
  beast::get_lowest_layer(stream).expires_at(deadline);
  co_await beast::get_lowest_layer(stream).async_connect(
      endpoints, asio::redirect_error(asio::use_awaitable, ec));
  check(ec, "cannot connect to", url);
  co_await stream.async_handshake(ssl::stream_base::client,
                                  asio::redirect_error(asio::use_awaitable, ec));
  check(ec, "TLS handshake failed with", url);
  co_return co_await exchange(stream, req, url, max_answer_bytes);
}

}  // namespace

std::string form_encode(const Form& form) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    for (const std::string* part : {&name, &value}) {
      for (unsigned char c : *part) {
        // Letters, digits and "-._*" pass unchanged, a space becomes '+' and every other byte
        // becomes %XX in upper-case hex; {"a b", "x&y"} encodes as "a+b=x%26y".
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
          out += static_cast<char>(c);
        } else if (c == ' ') {
          out += '+';
        } else {
          out += '%';
          out += kHex[c >> 4];
          out += kHex[c & 15];
        }
      }
      // '=' follows each name, and '&' separates pairs.
      if (part == &name) out += '=';
    }
  }
  return out;
}

HttpAnswer post_form(std::string_view address, const Form& form, const HttpLimits& limits) {
  const Url url = parse_url(address);
  // The 11 means HTTP/1.1.
  http::request<http::string_body> req{http::verb::post, url.target, 11};
  req.set(http::field::host, url.authority);
  req.set(http::field::user_agent, "Hourloom");
  req.set(http::field::accept, "application/json");
  req.set(http::field::content_type, "application/x-www-form-urlencoded");
  req.body() = form_encode(form);
  // Sets Content-Length from the encoded body.
  req.prepare_payload();

  asio::io_context ioc;
  std::optional<HttpAnswer> answer;
  std::exception_ptr failure;
  asio::co_spawn(ioc, run(url, req, limits.max_answer_bytes, Clock::now() + limits.timeout),
                 [&](std::exception_ptr error, HttpAnswer result) {
                   if (error) {
                     failure = error;
                   } else {
                     answer = std::move(result);
                   }
                 });
  // The socket steps stop at the deadline themselves; this also bounds name resolution.
  ioc.run_for(limits.timeout + std::chrono::milliseconds(100));
  if (failure) std::rethrow_exception(failure);
  // Neither result set means run_for returned before the coroutine finished.
  if (!answer) throw HttpError("no answer from " + url.host + ": timed out");
  return std::move(*answer);
}

}  // namespace hourloom::server::net
