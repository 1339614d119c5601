#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "http/cors.hpp"
#include "http/lanes.hpp"
#include "http/router.hpp"
#include "http/static_files.hpp"
#include "http/types.hpp"

namespace hourloom::server::http {

// Turns one parsed request into one answer: Host check, CORS, content-type rule and routing on
// the calling I/O thread; authentication, the handler, error bodies and the log line in the
// route's lane.
class Dispatcher {
 public:
  using Authenticate = std::function<std::optional<Caller>(std::string_view bearer_token)>;
  // Takes the answer (and the source of a body sent in chunks); called once, from any thread.
  using Done = std::function<void(Response, std::shared_ptr<BodyStream>)>;

  struct Options {
    // Empty: any Host is accepted (public mode). Otherwise the accepted host names, lower case.
    std::set<std::string> allowed_hosts;
  };

  Dispatcher(const Router& router, const Cors& cors, const StaticFiles* ui,
             Authenticate authenticate, Lanes& lanes, Options options);

  void handle(Request request, std::string peer, Done done) const;
  // An error answer for a request that could not be read in full (413, 400), with CORS.
  Response reject(const Request& request, Status status, std::string_view detail) const;
  // Whether the Host header names this server (always true in public mode).
  bool host_allowed(const Request& request) const;
  // The largest body the request's route takes (known from the request line alone).
  std::size_t body_limit(const Request& request) const;
  std::size_t largest_body_limit() const { return router_.largest_body_limit(); }
  // Runs work in a lane (the live channel's checks and reads).
  void post(Lane lane, std::function<void()> work) const;

  const Cors& cors() const { return cors_; }

 private:
  struct Job;
  void run(const std::shared_ptr<Job>& job, const Router::Match& match) const;
  void serve_file(const std::shared_ptr<Job>& job) const;
  void complete(const std::shared_ptr<Job>& job, Response response,
                std::shared_ptr<BodyStream> stream = nullptr) const;
  Response finish(const Request& request, Response response, const std::string& request_id,
                  bool streamed) const;

  const Router& router_;
  const Cors& cors_;
  const StaticFiles* ui_;
  Authenticate authenticate_;
  Lanes& lanes_;
  Options options_;
};

Response json_response(const Request& request, Status status, const std::string& body);
std::string new_request_id();

}  // namespace hourloom::server::http
