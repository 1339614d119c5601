#pragma once

#include <set>
#include <string>
#include <string_view>

#include "http/types.hpp"

namespace hourloom::server::http {

// The origins whose pages may call this server. Every answer to such an origin names it, error
// answers included, or the page would see a network error instead of the status.
class Cors {
 public:
  explicit Cors(std::set<std::string> allowed) : allowed_(std::move(allowed)) {}

  bool allows(std::string_view origin) const { return allowed_.count(std::string(origin)) > 0; }
  // Adds the allow headers when the request's Origin is allowed.
  void decorate(const Request& request, Response& response) const;
  // The answer to a preflight OPTIONS request.
  Response preflight(const Request& request) const;

 private:
  std::set<std::string> allowed_;
};

}  // namespace hourloom::server::http
