#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "http/cors.hpp"
#include "http/router.hpp"
#include "http/static_files.hpp"
#include "http/types.hpp"

namespace hourloom::server::http {

// Turns one parsed request into one answer: Host check, CORS, content-type rule, routing,
// authentication, the handler, error bodies and the log line.
class Dispatcher {
 public:
  using Authenticate = std::function<std::optional<Caller>(std::string_view bearer_token)>;

  struct Options {
    // Empty: any Host is accepted (public mode). Otherwise the accepted host names, lower case.
    std::set<std::string> allowed_hosts;
  };

  Dispatcher(const Router& router, const Cors& cors, const StaticFiles* ui,
             Authenticate authenticate, Options options);

  Response handle(const Request& request, const std::string& peer) const;
  // An error answer for a request that could not be read in full (413, 400), with CORS.
  Response reject(const Request& request, Status status, std::string_view detail) const;
  // Whether the Host header names this server (always true in public mode).
  bool host_allowed(const Request& request) const;

  const Cors& cors() const { return cors_; }

 private:
  Response route(const Request& request, std::string_view path, std::string_view query,
                 const std::string& request_id, const std::string& peer) const;
  Response finish(const Request& request, Response response, const std::string& request_id) const;

  const Router& router_;
  const Cors& cors_;
  const StaticFiles* ui_;
  Authenticate authenticate_;
  Options options_;
};

Response json_response(const Request& request, Status status, const std::string& body);
std::string new_request_id();

}  // namespace hourloom::server::http
