/*
 * Adds CORS headers to ordinary answers and builds the whole answer to a preflight OPTIONS
 * request; both depend on whether the request's Origin is in the allowed set.
 */
#include "http/cors.hpp"

namespace hourloom::server::http {

void Cors::decorate(const Request& request, Response& response) const {
  auto origin = request[beast_http::field::origin];
  // Vary is set on every answer, allowed origin or not, so caches keep answers apart by Origin.
  response.set(beast_http::field::vary, "Origin");
  if (origin.empty() || !allows(origin)) return;
  response.set(beast_http::field::access_control_allow_origin, origin);
  response.set(beast_http::field::access_control_expose_headers, "X-Request-Id");
}

Response Cors::preflight(const Request& request) const {
  Response response{Status::no_content, request.version()};
  auto origin = request[beast_http::field::origin];
  // A missing or unlisted origin turns the 204 into a 403 with a JSON detail and no allow headers.
  if (origin.empty() || !allows(origin)) {
    response.result(Status::forbidden);
    response.set(beast_http::field::content_type, "application/json");
    response.body() = R"({"detail":"This origin is not allowed."})";
    return response;
  }
  response.set(beast_http::field::access_control_allow_methods, "GET, POST, PATCH, DELETE");
  response.set(beast_http::field::access_control_allow_headers,
               "Authorization, Content-Type, X-Client-Type, X-Client-Version");
  // Browsers may reuse this preflight answer for 600 seconds.
  response.set(beast_http::field::access_control_max_age, "600");
  return response;
}

}  // namespace hourloom::server::http
