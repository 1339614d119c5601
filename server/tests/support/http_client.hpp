#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <map>
#include <optional>
#include <string>

namespace hourloom::test {

struct HttpResult {
  int status = 0;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
  boost::json::value json;  // null unless the body is JSON

  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
  // The first message of an error body, read as the UI does for `detail` or one field.
  std::string first_error(const std::string& key) const;
};

// A blocking HTTP/1.1 client over one keep-alive connection (reconnects when the server closes).
class HttpClient {
 public:
  explicit HttpClient(std::uint16_t port) : port_(port) {}

  using Headers = std::map<std::string, std::string>;

  HttpResult send(boost::beast::http::verb method, const std::string& target,
                  const std::optional<std::string>& body = std::nullopt, Headers headers = {});

  HttpResult get(const std::string& target, const std::string& token = "");
  HttpResult del(const std::string& target, const std::string& token = "");
  HttpResult post(const std::string& target, const boost::json::value& body,
                  const std::string& token = "");
  HttpResult patch(const std::string& target, const boost::json::value& body,
                   const std::string& token = "");

 private:
  void connect();

  std::uint16_t port_;
  boost::asio::io_context ioc_;
  std::optional<boost::beast::tcp_stream> stream_;
};

// Raw bytes in, raw bytes out, on a fresh connection (for malformed requests).
std::string raw_exchange(std::uint16_t port, const std::string& bytes);

}  // namespace hourloom::test
