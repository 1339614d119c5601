/*
 * Splits request paths into segments, percent-decodes query text, and matches requests against
 * registered routes. Router::add stores each pattern already split and fills in a default lane.
 * Router::match compares a request's segments route by route in the order they were added, reading
 * each "{id}" segment as a non-negative decimal. RequestContext scans the raw query again on every
 * lookup, and it parses the body as JSON once, keeping the object for later calls.
 */
#include "http/router.hpp"

#include <boost/json.hpp>
#include <algorithm>
#include <charconv>

#include "http/api_error.hpp"

namespace hourloom::server::http {
namespace json = boost::json;

// Leading and trailing slashes are stripped first, so "/api/areas/7/" and "api/areas/7" both give
// {"api","areas","7"}. An empty path or "/" gives no segments, while an inner "//" yields an empty
// segment.
std::vector<std::string_view> split_path(std::string_view path) {
  std::vector<std::string_view> segments;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  while (!path.empty()) {
    auto slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

namespace {
// Returns the value of one hex digit in either case, or -1 so callers can reject a malformed
// escape.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string percent_decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // An escape is decoded only when two hex digits follow, so "%41" becomes 'A' (4*16+1 = 65),
    // while a trailing "%4" or "%zz" is kept as it stands.
    if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

RequestContext::RequestContext(const Request& request, std::string_view query,
                               std::string request_id, std::string peer)
    : request_(request),
      query_(query),
      request_id_(std::move(request_id)),
      peer_(std::move(peer)) {}

// Returns the first pair whose decoded name equals the key. A pair without '=' such as "flag"
// answers an empty string, not none. With "a=1&b=x%20y", query("b") returns "x y".
std::optional<std::string> RequestContext::query(std::string_view key) const {
  std::string_view rest = query_;
  while (!rest.empty()) {
    auto amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    auto eq = pair.find('=');
    std::string name = percent_decode(pair.substr(0, eq), true);
    if (name == key) {
      return eq == std::string_view::npos ? std::string()
                                          : percent_decode(pair.substr(eq + 1), true);
    }
  }
  return std::nullopt;
}

const json::object& RequestContext::body() {
  // The body is parsed only on the first call. A malformed body caches nothing, so every later
  // call parses it again and throws again.
  if (!body_) {
    if (request_.body().empty()) {
      body_.emplace();
    } else {
      boost::system::error_code ec;
      json::value value = json::parse(request_.body(), ec);
      if (ec) throw ApiError::detail(Status::bad_request, "The request body is not valid JSON.");
      if (!value.is_object()) {
        throw ApiError::detail(Status::bad_request, "The request body must be a JSON object.");
      }
      body_.emplace(std::move(value.as_object()));
    }
  }
  return *body_;
}

void Router::add(Verb method, std::string_view pattern, Access access, Handler handler,
                 RouteOptions options) {
  std::vector<std::string> segments;
  for (auto s : split_path(pattern)) segments.emplace_back(s);
  // A route without a lane gets the read lane for GET and the write lane for every other method.
  if (!options.lane) options.lane = method == Verb::get ? Lane::kRead : Lane::kWrite;
  // The router keeps the largest body limit of any route, and this value never drops below the
  // default.
  largest_body_limit_ = std::max(largest_body_limit_, options.body_limit);
  routes_.push_back({method, std::move(segments), access, std::move(handler), options});
}

// The first route whose path and method both match wins. A route whose path matches but whose
// method does not still sets path_known, and the search goes on, so the caller can tell a 405 from
// a 404.
Router::Match Router::match(Verb method, std::string_view path) const {
  auto segments = split_path(path);
  Match result;
  for (const auto& route : routes_) {
    if (route.segments.size() != segments.size()) continue;
    std::vector<std::int64_t> ids;
    bool matched = true;
    for (std::size_t i = 0; i < segments.size() && matched; ++i) {
      if (route.segments[i] == "{id}") {
        std::int64_t id = 0;
        auto s = segments[i];
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
        // The id must fill the whole segment and be decimal and non-negative. "12" matches, but
        // "12a", "-3", "+3" and an out-of-range "99999999999999999999" do not.
        matched = ec == std::errc() && end == s.data() + s.size() && id >= 0;
        ids.push_back(id);
      } else {
        matched = route.segments[i] == segments[i];
      }
    }
    if (!matched) continue;
    result.path_known = true;
    if (route.method == method) {
      result.handler = &route.handler;
      result.access = route.access;
      result.lane = *route.options.lane;
      result.options = &route.options;
      result.ids = std::move(ids);
      return result;
    }
  }
  return result;
}

}  // namespace hourloom::server::http
