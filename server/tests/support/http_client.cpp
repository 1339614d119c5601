#include "support/http_client.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>

namespace hourloom::test {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace json = boost::json;

// Returns an empty string when the body is not a JSON object, when the key is absent, or when the
// value is neither a string nor an array whose first element is a string. For example, {"name":
// ["Too long.", "Other."]} with key "name" gives "Too long.".
std::string HttpResult::first_error(const std::string& key) const {
  if (!json.is_object()) return {};
  const json::value* v = json.as_object().if_contains(key);
  if (!v) return {};
  if (v->is_string()) return std::string(v->as_string());
  if (v->is_array() && !v->as_array().empty() && v->as_array()[0].is_string()) {
    return std::string(v->as_array()[0].as_string());
  }
  return {};
}

// Replaces any earlier stream. send calls it whenever stream_ is empty, so the first request and
// each request after a dropped connection start on a new socket.
void HttpClient::connect() {
  stream_.emplace(ioc_);
  stream_->connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
}

HttpResult HttpClient::send(http::verb method, const std::string& target,
                            const std::optional<std::string>& body, Headers headers) {
  http::request<http::string_body> request{method, target, 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
  if (body) {
    // A Content-Type the caller passes wins, because the header map is applied after this line.
    // This default only fills the gap.
    if (!headers.count("Content-Type")) request.set(http::field::content_type, "application/json");
    request.body() = *body;
  }
  for (const auto& [name, value] : headers) request.set(name, value);
  // Sets Content-Length from the body (zero when there is none), so the server can find where the
  // request ends on a connection that stays open.
  request.prepare_payload();

  for (int attempt = 0;; ++attempt) {
    if (!stream_) connect();
    beast::error_code ec;
    http::write(*stream_, request, ec);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    // The read runs only after a clean write, so one error code covers both steps and either
    // failure goes to the same retry path.
    if (!ec) http::read(*stream_, buffer, response, ec);
    if (ec) {
      // The server may have closed an idle keep-alive connection: retry once on a new one.
      stream_.reset();
      if (attempt == 0) continue;
      throw beast::system_error(ec);
    }
    HttpResult result;
    result.status = response.result_int();
    for (const auto& field : response) {
      std::string name(field.name_string());
      // Names are lower-cased so header("content-type") finds the field however the server spelled
      // it. A field sent twice keeps only its last value.
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      result.headers[name] = std::string(field.value());
    }
    result.body = response.body();
    if (!result.body.empty()) {
      boost::system::error_code parse_error;
      // A body that is not JSON leaves json null and stays readable as text. A literal "null" body
      // also parses to null, which is why tests compare body for that case.
      auto value = json::parse(result.body, parse_error);
      if (!parse_error) result.json = std::move(value);
    }
    // When the server says it will close, the stream is dropped now, so the next send connects
    // fresh instead of failing first and using up its single retry.
    if (!response.keep_alive()) stream_.reset();
    return result;
  }
}

namespace {
// An empty token adds no Authorization header at all, which lets the same helpers make
// unauthenticated requests.
HttpClient::Headers bearer(const std::string& token) {
  if (token.empty()) return {};
  return {{"Authorization", "Bearer " + token}};
}
}  // namespace

HttpResult HttpClient::get(const std::string& target, const std::string& token) {
  return send(http::verb::get, target, std::nullopt, bearer(token));
}

HttpResult HttpClient::del(const std::string& target, const std::string& token) {
  return send(http::verb::delete_, target, std::nullopt, bearer(token));
}

HttpResult HttpClient::post(const std::string& target, const json::value& body,
                            const std::string& token) {
  return send(http::verb::post, target, json::serialize(body), bearer(token));
}

HttpResult HttpClient::patch(const std::string& target, const json::value& body,
                             const std::string& token) {
  return send(http::verb::patch, target, json::serialize(body), bearer(token));
}

// Reads until any error, including end of file when the server closes. Bytes received before the
// error are kept, so the reply is everything the server sent. It blocks for as long as the server
// keeps the connection open without answering.
std::string raw_exchange(std::uint16_t port, const std::string& bytes) {
  asio::io_context ioc;
  asio::ip::tcp::socket socket(ioc);
  socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  asio::write(socket, asio::buffer(bytes));
  std::string reply;
  beast::error_code ec;
  char chunk[4096];
  for (;;) {
    std::size_t n = socket.read_some(asio::buffer(chunk), ec);
    reply.append(chunk, n);
    if (ec) break;
  }
  return reply;
}

}  // namespace hourloom::test
