/*
 * Turns one request into one answer. Host check, preflight, body content-type check and route
 * match run on the calling thread, then the handler or the static-file lookup is posted to a lane.
 * Each request lives in a shared Job holding the request, peer, a random id, the split path and
 * query, the start time and Done, so posted lambdas keep it alive. Every answer from handle ends
 * in complete(), which adds common headers through finish(), writes one log line and calls Done
 * once. ApiError becomes its own JSON body; other exceptions become 503 or 500.
 */
#include "http/dispatcher.hpp"

#include <boost/asio/post.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <random>

#include "auth/crypto.hpp"
#include "db/connection.hpp"
#include "http/api_error.hpp"
#include "util/json_text.hpp"
#include "util/log.hpp"

namespace hourloom::server::http {
namespace json = boost::json;

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  // The unsigned char cast keeps std::tolower defined for bytes above 127.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "host:port", "[v6]:port" or a bare name, without the port.
std::string host_name(std::string_view host) {
  // A bracketed IPv6 literal keeps its brackets: "[::1]:8080" gives "[::1]"; without ']' the whole
  // text is kept.
  if (!host.empty() && host.front() == '[') {
    auto close = host.find(']');
    return lower(host.substr(0, close == std::string_view::npos ? host.size() : close + 1));
  }
  // "Example.com:443" gives "example.com"; text without a colon is only lowered.
  return lower(host.substr(0, host.find(':')));
}

// "application/json; charset=utf-8" gives "application/json"; case is left to the caller.
std::string_view media_type(std::string_view content_type) {
  auto semicolon = content_type.find(';');
  auto type = content_type.substr(0, semicolon);
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  return type;
}

std::optional<std::string_view> bearer_token(const Request& request) {
  auto header = request[beast_http::field::authorization];
  std::string_view value(header.data(), header.size());
  // The scheme is matched without regard to case; "bearer abc" gives "abc", and "Bearer " alone
  // gives an empty token, which run() rejects.
  if (value.size() < 7 || lower(value.substr(0, 7)) != "bearer ") return std::nullopt;
  value.remove_prefix(7);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return value;
}

Response error_response(const Request& request, const ApiError& error) {
  auto response = json_response(request, error.status(), util::to_json_text(error.body()));
  // A 401 carries WWW-Authenticate: Bearer.
  if (error.status() == Status::unauthorized) {
    response.set(beast_http::field::www_authenticate, "Bearer");
  }
  return response;
}

}  // namespace

std::string new_request_id() {
  // One generator per thread, seeded once, needs no lock.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(generator()));
  // Sixteen hex digits are printed and the first twelve (48 bits) kept.
  return std::string(buffer, 12);
}

// Content-Length is left to finish() or reject(), which call prepare_payload.
Response json_response(const Request& request, Status status, const std::string& body) {
  Response response{status, request.version()};
  response.set(beast_http::field::content_type, "application/json");
  response.body() = body;
  return response;
}

struct Dispatcher::Job {
  Request request;
  std::string peer;
  std::string request_id = new_request_id();
  std::string path;
  std::string query;
  // Set when the Job is made, so the logged time includes the wait in the lane queue.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  Done done;
};

Dispatcher::Dispatcher(const Router& router, const Cors& cors, const StaticFiles* ui,
                       Authenticate authenticate, Lanes& lanes, Options options)
    : router_(router),
      cors_(cors),
      ui_(ui),
      authenticate_(std::move(authenticate)),
      lanes_(lanes),
      options_(std::move(options)) {}

bool Dispatcher::host_allowed(const Request& request) const {
  // An empty set is public mode: any Host passes.
  if (options_.allowed_hosts.empty()) return true;
  auto host = request[beast_http::field::host];
  // The Host is lowered and stripped of its port, so entries must be lower-case names.
  return options_.allowed_hosts.count(host_name(std::string_view(host.data(), host.size()))) > 0;
}

std::size_t Dispatcher::body_limit(const Request& request) const {
  std::string_view target(request.target().data(), request.target().size());
  auto match = router_.match(request.method(), target.substr(0, target.find('?')));
  // Only the method and path matter; an unknown route gets kDefaultBodyLimit.
  return match.options ? match.options->body_limit : kDefaultBodyLimit;
}

void Dispatcher::post(Lane lane, std::function<void()> work) const {
  boost::asio::post(lanes_.executor(lane), std::move(work));
}

void Dispatcher::handle(Request request, std::string peer, Done done) const {
  auto job = std::make_shared<Job>();
  job->request = std::move(request);
  job->peer = std::move(peer);
  job->done = std::move(done);
  // The view is taken after the move, so it points into the Job's own request.
  std::string_view target(job->request.target().data(), job->request.target().size());
  auto question = target.find('?');
  job->path = std::string(target.substr(0, question));
  // Without '?' the query stays empty; the query never reaches the log line.
  if (question != std::string_view::npos) job->query = std::string(target.substr(question + 1));

  const Request& req = job->request;
  try {
    // The Host check comes first, ahead of even a preflight.
    if (!host_allowed(req)) throw ApiError::detail(Status::bad_request, "Unknown host.");
    // OPTIONS is answered on any path without routing.
    if (req.method() == Verb::options) return complete(job, cors_.preflight(req));

    // "/api" and "/api/..." are routed; "/apix" falls through to the UI.
    if (job->path.rfind("/api/", 0) == 0 || job->path == "/api") {
      auto match = router_.match(req.method(), job->path);
      // A non-empty body with the wrong media type gets 415 before an unknown route gets 404 or
      // 405.
      if (!req.body().empty()) {
        auto type = req[beast_http::field::content_type];
        auto media = lower(media_type(std::string_view(type.data(), type.size())));
        // text/csv passes only on a route marked accepts_csv.
        const bool csv_ok = match.options && match.options->accepts_csv && media == "text/csv";
        if (media != "application/json" && !csv_ok) {
          throw ApiError::detail(
              Status::unsupported_media_type,
              match.options && match.options->accepts_csv
                  ? "Request bodies must be sent as application/json or text/csv."
                  : "Request bodies must be sent as application/json.");
        }
      }
      if (!match.handler) {
        // path_known means the path exists for other methods, so the answer is 405.
        if (match.path_known) {
          throw ApiError::detail(
              Status::method_not_allowed,
              "Method \"" + std::string(req.method_string()) + "\" not allowed.");
        }
        throw ApiError::not_found();
      }
      // The match is moved into the posted work, which runs in the lane the route chose.
      boost::asio::post(lanes_.executor(match.lane),
                        [this, job, match = std::move(match)] { run(job, match); });
      return;
    }
    // Without a UI, or for other methods, a non-API path is 404.
    if (ui_ && (req.method() == Verb::get || req.method() == Verb::head)) {
      boost::asio::post(lanes_.executor(Lane::kRead), [this, job] { serve_file(job); });
      return;
    }
    throw ApiError::not_found();
  } catch (const ApiError& error) {
    complete(job, error_response(req, error));
  }
}

Response Dispatcher::reject(const Request& request, Status status, std::string_view detail) const {
  json::object body{{"detail", detail}};
  Response response = json_response(request, status, util::to_json_text(body));
  // The rest of the body was never read, so the connection closes after this answer.
  response.keep_alive(false);
  cors_.decorate(request, response);
  // Unlike complete(), this adds no X-Request-Id and writes no log line.
  response.prepare_payload();
  return response;
}

void Dispatcher::run(const std::shared_ptr<Job>& job, const Router::Match& match) const {
  const Request& request = job->request;
  Response response;
  std::shared_ptr<BodyStream> stream;
  try {
    RequestContext context(request, job->query, job->request_id, job->peer);
    context.set_ids(match.ids);
    // Only kSignedIn routes read a token; other routes run with no caller set.
    if (match.access == Access::kSignedIn) {
      auto token = bearer_token(request);
      if (!token || token->empty()) {
        throw ApiError::detail(Status::unauthorized,
                               "Authentication credentials were not provided.");
      }
      auto caller = authenticate_(*token);
      // authenticate_ gives no caller for a token it refuses.
      if (!caller) throw ApiError::detail(Status::unauthorized, "Invalid or expired token.");
      context.set_caller(*caller);
    }
    Reply reply = (*match.handler)(context);
    response = Response{reply.status, request.version()};
    // Pre-serialized text wins over a JSON body when both are set.
    if (reply.serialized) {
      response.body() = *reply.serialized;
    } else if (reply.body) {
      response.body() = util::to_json_text(*reply.body);
    }
    // A Content-Type goes out only when some body does.
    if (reply.serialized || reply.body || reply.stream) {
      response.set(beast_http::field::content_type, reply.content_type);
    }
    // Reply headers are set last, so they replace Content-Type or anything set before.
    for (const auto& [name, value] : reply.headers) response.set(name, value);
    stream = std::move(reply.stream);
  } catch (const ApiError& error) {
    response = error_response(request, error);
  } catch (const std::exception& error) {
    util::log_error("req=" + job->request_id + " " + std::string(request.method_string()) + " " +
                    job->path + " failed: " + error.what());
    // Only storage errors reporting a conflict are told apart; every other exception is a 500.
    const auto* storage = dynamic_cast<const db::DatabaseError*>(&error);
    if (storage && storage->conflict()) {
      // Concurrent writers kept winning past the retries: load, not a fault. The same request
      // sent again a moment later succeeds.
      response = json_response(request, Status::service_unavailable,
                               R"({"detail":"The server is busy. Please try again."})");
      // Tells the client to retry after one second.
      response.set(beast_http::field::retry_after, "1");
    } else {
      response = json_response(request, Status::internal_server_error,
                               R"({"detail":"Internal server error"})");
    }
  }
  complete(job, std::move(response), std::move(stream));
}

void Dispatcher::serve_file(const std::shared_ptr<Job>& job) const {
  const Request& request = job->request;
  Response response;
  if (auto file = ui_->lookup(job->path)) {
    response = Response{Status::ok, request.version()};
    response.set(beast_http::field::content_type, file->content_type);
    // Hashed build assets never change; pages must be revalidated to pick up a new build.
    response.set(beast_http::field::cache_control, file->relative_path.rfind("assets/", 0) == 0
                                                       ? "public, max-age=31536000, immutable"
                                                       : "no-cache");
    // The file's content is moved into the answer.
    response.body() = std::move(file->content);
  } else {
    response = error_response(request, ApiError::not_found());
  }
  complete(job, std::move(response));
}

void Dispatcher::complete(const std::shared_ptr<Job>& job, Response response,
                          std::shared_ptr<BodyStream> stream) const {
  const Request& request = job->request;
  // finish() runs before logging; the streamed flag selects chunked encoding.
  response = finish(request, std::move(response), job->request_id, stream != nullptr);
  // The path only: queries may carry tokens.
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - job->started)
          .count();
  char timing[32];
  std::snprintf(timing, sizeof timing, "%.1fms", ms);
  util::log_info("req=" + job->request_id + " " + std::string(request.method_string()) + " " +
                 job->path + " " + std::to_string(response.result_int()) + " " + timing);
  // Done is reached once per Job, whatever the outcome.
  job->done(std::move(response), std::move(stream));
}

Response Dispatcher::finish(const Request& request, Response response,
                            const std::string& request_id, bool streamed) const {
  // The answer takes the request's HTTP version and keep-alive choice.
  response.version(request.version());
  response.set(beast_http::field::server, "hourloom");
  response.set("X-Request-Id", request_id);
  response.set("X-Content-Type-Options", "nosniff");
  response.keep_alive(request.keep_alive());
  cors_.decorate(request, response);
  if (streamed) {
    // A streamed body's length is unknown, so it is sent in chunks.
    response.chunked(true);
  } else {
    response.prepare_payload();
  }
  // The body is cleared after prepare_payload, so a HEAD answer keeps the Content-Length a GET
  // would have.
  if (request.method() == Verb::head) response.body().clear();
  return response;
}

}  // namespace hourloom::server::http
