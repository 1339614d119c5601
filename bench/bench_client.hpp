#pragma once

// What the in-process benchmarks share: a blocking keep-alive HTTP client and the figures.
#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace hourloom::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Percentiles {
  double p50, p99;
};

inline Percentiles percentiles(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) {
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
  };
  return {at(0.50), at(0.99)};
}

// One keep-alive connection to the server on loopback `port`. A failed request ends the
// benchmark: its figures would mean nothing.
class Client {
 public:
  explicit Client(std::uint16_t port) : port_(port), stream_(ioc_) {
    stream_.connect(
        boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
  }

  // The answer's JSON; null for an empty answer.
  boost::json::value call(boost::beast::http::verb verb, const std::string& path,
                          const boost::json::value& body = nullptr) {
    namespace http = boost::beast::http;
    http::request<http::string_body> req{verb, path, 11};
    req.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
    if (!token_.empty()) req.set(http::field::authorization, "Bearer " + token_);
    if (!body.is_null()) {
      req.set(http::field::content_type, "application/json");
      req.body() = boost::json::serialize(body);
    }
    req.prepare_payload();
    http::write(stream_, req);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream_, buffer, res);
    if (res.result_int() >= 300) {
      std::fprintf(stderr, "%s: %d %s\n", path.c_str(), res.result_int(), res.body().c_str());
      std::exit(1);
    }
    return res.body().empty() ? boost::json::value() : boost::json::parse(res.body());
  }

  boost::json::value post(const std::string& path, const boost::json::value& body = nullptr) {
    return call(boost::beast::http::verb::post, path, body);
  }

  // Signs the following requests with this access token.
  void token(std::string access) { token_ = std::move(access); }

 private:
  std::uint16_t port_;
  boost::asio::io_context ioc_;
  boost::beast::tcp_stream stream_;
  std::string token_;
};

}  // namespace hourloom::bench
