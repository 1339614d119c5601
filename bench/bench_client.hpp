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
#include <limits>
#include <string>
#include <vector>

namespace hourloom::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Percentiles {
  double p50, p95, p99;
};

inline Percentiles percentiles(std::vector<double> samples) {
  if (samples.empty()) return {0, 0, 0};
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) {
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
  };
  return {at(0.50), at(0.95), at(0.99)};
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
    return send(verb, path, body.is_null() ? std::string() : boost::json::serialize(body),
                "application/json");
  }

  // A body of any type; the answer's JSON as above.
  boost::json::value send(boost::beast::http::verb verb, const std::string& path,
                          const std::string& body, const std::string& content_type) {
    auto answer = text(verb, path, body, content_type);
    return answer.empty() ? boost::json::value() : boost::json::parse(answer);
  }

  // The answer's body as it came.
  std::string text(boost::beast::http::verb verb, const std::string& path,
                   const std::string& body = {}, const std::string& content_type = {}) {
    namespace http = boost::beast::http;
    http::request<http::string_body> req{verb, path, 11};
    req.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
    if (!token_.empty()) req.set(http::field::authorization, "Bearer " + token_);
    if (!body.empty()) {
      req.set(http::field::content_type, content_type);
      req.body() = body;
    }
    req.prepare_payload();
    http::write(stream_, req);
    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());  // exports are large
    http::read(stream_, buffer, parser);
    auto res = parser.release();
    if (res.result_int() >= 300) {
      std::fprintf(stderr, "%s: %d %s\n", path.c_str(), res.result_int(), res.body().c_str());
      std::exit(1);
    }
    return std::move(res.body());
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

// A fresh account through the API; answers its access token (and user id, when asked).
inline std::string sign_up(Client& client, const std::string& email,
                           std::int64_t* user_id = nullptr, const std::string& zone = "UTC") {
  auto auth =
      client.post("/api/auth/signup/", boost::json::object{{"email", email},
                                                           {"password", "bench-password"},
                                                           {"password_confirm", "bench-password"},
                                                           {"turnstile_token", "bench"},
                                                           {"timezone", zone}});
  if (user_id) *user_id = auth.at("user").at("id").as_int64();
  return boost::json::value_to<std::string>(auth.at("tokens").at("access"));
}

}  // namespace hourloom::bench
