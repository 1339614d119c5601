#pragma once

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hourloom::server::net {

using Form = std::vector<std::pair<std::string, std::string>>;

struct HttpAnswer {
  int status = 0;
  std::string body;
};

struct HttpLimits {
  std::chrono::milliseconds timeout{10'000};  // the whole exchange, connect to last byte
  std::size_t max_answer_bytes = 1024 * 1024;
};

// The exchange did not produce an answer: bad address, unreachable host, failed TLS check,
// time-out or an oversized answer. The message names the host, never the request's content.
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// application/x-www-form-urlencoded.
std::string form_encode(const Form& form);

// POSTs a form to an http:// or https:// address and answers whatever status came back. HTTPS
// verifies the peer against the system's trust store (or SSL_CERT_FILE / SSL_CERT_DIR) and
// checks that the certificate names the host. Blocks the calling thread.
HttpAnswer post_form(std::string_view url, const Form& form, const HttpLimits& limits = {});

}  // namespace hourloom::server::net
