#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/lanes.hpp"
#include "http/types.hpp"

namespace hourloom::server::http {

// The signed-in caller of a request.
struct Caller {
  std::int64_t user_id = 0;
  std::int64_t session_id = 0;
};

// An answer written out piece by piece as it is produced (exports). `next` runs on the read
// lane, one call at a time, each after the previous piece has left; it answers none at the end.
class BodyStream {
 public:
  virtual ~BodyStream() = default;
  virtual std::optional<std::string> next() = 0;
};

struct Reply {
  Status status = Status::ok;
  std::optional<boost::json::value> body;         // none: an empty answer (204)
  std::shared_ptr<const std::string> serialized;  // a JSON body already written out
  std::shared_ptr<BodyStream> stream;             // a body sent in chunks instead
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;  // extra answer headers

  static Reply json(boost::json::value body, Status status = Status::ok) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
  }
  static Reply created(boost::json::value body) { return json(std::move(body), Status::created); }
  static Reply no_content() {
    Reply reply;
    reply.status = Status::no_content;
    return reply;
  }
  static Reply json_text(std::shared_ptr<const std::string> text) {
    Reply reply;
    reply.serialized = std::move(text);
    return reply;
  }
};

class RequestContext {
 public:
  RequestContext(const Request& request, std::string_view query, std::string request_id,
                 std::string peer);

  const Request& request() const { return request_; }
  const std::string& request_id() const { return request_id_; }
  const std::string& peer() const { return peer_; }

  // The n-th "{id}" of the route's path.
  std::int64_t id(std::size_t n = 0) const { return ids_.at(n); }
  // A query value, percent-decoded; none when the key is absent.
  std::optional<std::string> query(std::string_view key) const;
  // The body as a JSON object (an empty object for a request without a body); a malformed or
  // non-object body is a 400.
  const boost::json::object& body();
  bool has_body() const { return !request_.body().empty(); }

  const Caller& caller() const { return *caller_; }

  void set_ids(std::vector<std::int64_t> ids) { ids_ = std::move(ids); }
  void set_caller(Caller caller) { caller_ = caller; }

 private:
  const Request& request_;
  std::string_view query_;
  std::string request_id_;
  std::string peer_;
  std::vector<std::int64_t> ids_;
  std::optional<Caller> caller_;
  std::optional<boost::json::object> body_;
};

using Handler = std::function<Reply(RequestContext&)>;

enum class Access { kPublic, kSignedIn };

constexpr std::size_t kDefaultBodyLimit = 1024 * 1024;

struct RouteOptions {
  std::optional<Lane> lane;  // default: the read lane for GET, the writer for the rest
  std::size_t body_limit = kDefaultBodyLimit;
  bool accepts_csv = false;  // text/csv bodies besides application/json
};

class Router {
 public:
  // Patterns are paths such as "/api/areas/{id}/"; "{id}" matches a decimal id. A trailing
  // "/" is optional when matching.
  void add(Verb method, std::string_view pattern, Access access, Handler handler,
           RouteOptions options = {});

  struct Match {
    const Handler* handler = nullptr;
    Access access = Access::kPublic;
    Lane lane = Lane::kRead;
    const RouteOptions* options = nullptr;
    std::vector<std::int64_t> ids;
    bool path_known = false;  // some route has this path (for 405 rather than 404)
  };
  Match match(Verb method, std::string_view path) const;
  std::size_t largest_body_limit() const { return largest_body_limit_; }

 private:
  struct Route {
    Verb method;
    std::vector<std::string> segments;
    Access access;
    Handler handler;
    RouteOptions options;
  };
  std::vector<Route> routes_;
  std::size_t largest_body_limit_ = kDefaultBodyLimit;
};

std::vector<std::string_view> split_path(std::string_view path);
std::string percent_decode(std::string_view text, bool plus_is_space);

}  // namespace hourloom::server::http
