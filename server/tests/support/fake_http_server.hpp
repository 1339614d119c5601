#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hourloom::test {

struct FakeRequest {
  std::string method;
  std::string target;
  std::string content_type;
  std::string body;
  std::string server_name;  // the TLS SNI name, empty without one
};

struct FakeResponse {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
};

// A certificate and its key, both PEM.
struct TlsIdentity {
  std::string certificate_pem;
  std::string private_key_pem;
};

// A self-signed P-256 certificate for `subject_alt_name` ("DNS:localhost", "IP:127.0.0.1").
TlsIdentity self_signed_identity(const std::string& subject_alt_name);

// A loopback port nothing listens on (it was free a moment ago).
std::uint16_t closed_port();

// Decodes an application/x-www-form-urlencoded body.
std::map<std::string, std::string> parse_form(std::string_view body);

// A one-request-per-connection HTTP server on 127.0.0.1 and its own thread, answering with
// `handler` (which runs on that thread). With an identity it speaks HTTPS.
class FakeHttpServer {
 public:
  using Handler = std::function<FakeResponse(const FakeRequest&)>;

  explicit FakeHttpServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt);
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;
  ~FakeHttpServer();

  std::uint16_t port() const;
  // "http://127.0.0.1:PORT" + path (https with an identity).
  std::string url(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hourloom::test
