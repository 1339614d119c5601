#include "http/dispatcher.hpp"

#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <random>

#include "auth/crypto.hpp"
#include "http/api_error.hpp"
#include "util/json_text.hpp"
#include "util/log.hpp"

namespace hourloom::server::http {
namespace json = boost::json;

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "host:port", "[v6]:port" or a bare name, without the port.
std::string host_name(std::string_view host) {
  if (!host.empty() && host.front() == '[') {
    auto close = host.find(']');
    return lower(host.substr(0, close == std::string_view::npos ? host.size() : close + 1));
  }
  return lower(host.substr(0, host.find(':')));
}

std::string_view media_type(std::string_view content_type) {
  auto semicolon = content_type.find(';');
  auto type = content_type.substr(0, semicolon);
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  return type;
}

std::optional<std::string_view> bearer_token(const Request& request) {
  auto header = request[beast_http::field::authorization];
  std::string_view value(header.data(), header.size());
  if (value.size() < 7 || lower(value.substr(0, 7)) != "bearer ") return std::nullopt;
  value.remove_prefix(7);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return value;
}

Response error_response(const Request& request, const ApiError& error) {
  auto response = json_response(request, error.status(), util::to_json_text(error.body()));
  if (error.status() == Status::unauthorized) {
    response.set(beast_http::field::www_authenticate, "Bearer");
  }
  return response;
}

}  // namespace

std::string new_request_id() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(generator()));
  return std::string(buffer, 12);
}

Response json_response(const Request& request, Status status, const std::string& body) {
  Response response{status, request.version()};
  response.set(beast_http::field::content_type, "application/json");
  response.body() = body;
  return response;
}

Dispatcher::Dispatcher(const Router& router, const Cors& cors, const StaticFiles* ui,
                       Authenticate authenticate, Options options)
    : router_(router),
      cors_(cors),
      ui_(ui),
      authenticate_(std::move(authenticate)),
      options_(std::move(options)) {}

bool Dispatcher::host_allowed(const Request& request) const {
  if (options_.allowed_hosts.empty()) return true;
  auto host = request[beast_http::field::host];
  return options_.allowed_hosts.count(host_name(std::string_view(host.data(), host.size()))) > 0;
}

Response Dispatcher::handle(const Request& request, const std::string& peer) const {
  const auto started = std::chrono::steady_clock::now();
  const std::string request_id = new_request_id();
  std::string_view target(request.target().data(), request.target().size());
  auto question = target.find('?');
  std::string_view path = target.substr(0, question);
  std::string_view query =
      question == std::string_view::npos ? std::string_view() : target.substr(question + 1);

  Response response;
  try {
    response = route(request, path, query, request_id, peer);
  } catch (const ApiError& error) {
    response = error_response(request, error);
  } catch (const std::exception& error) {
    util::log_error("req=" + request_id + " " + std::string(request.method_string()) + " " +
                    std::string(path) + " failed: " + error.what());
    response = json_response(request, Status::internal_server_error,
                             R"({"detail":"Internal server error"})");
  }
  response = finish(request, std::move(response), request_id);

  // The path only: queries may carry tokens.
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char timing[32];
  std::snprintf(timing, sizeof timing, "%.1fms", ms);
  util::log_info("req=" + request_id + " " + std::string(request.method_string()) + " " +
                 std::string(path) + " " + std::to_string(response.result_int()) + " " + timing);
  return response;
}

Response Dispatcher::reject(const Request& request, Status status, std::string_view detail) const {
  json::object body{{"detail", detail}};
  Response response = json_response(request, status, util::to_json_text(body));
  response.keep_alive(false);
  cors_.decorate(request, response);
  response.prepare_payload();
  return response;
}

Response Dispatcher::route(const Request& request, std::string_view path, std::string_view query,
                           const std::string& request_id, const std::string& peer) const {
  if (!host_allowed(request)) throw ApiError::detail(Status::bad_request, "Unknown host.");
  if (request.method() == Verb::options) return cors_.preflight(request);

  if (path.rfind("/api/", 0) == 0 || path == "/api") {
    if (!request.body().empty()) {
      auto type = request[beast_http::field::content_type];
      if (lower(media_type(std::string_view(type.data(), type.size()))) != "application/json") {
        throw ApiError::detail(Status::unsupported_media_type,
                               "Request bodies must be sent as application/json.");
      }
    }
    auto match = router_.match(request.method(), path);
    if (!match.handler) {
      if (match.path_known) {
        throw ApiError::detail(
            Status::method_not_allowed,
            "Method \"" + std::string(request.method_string()) + "\" not allowed.");
      }
      throw ApiError::not_found();
    }
    RequestContext context(request, query, request_id, peer);
    context.set_ids(std::move(match.ids));
    if (match.access == Access::kSignedIn) {
      auto token = bearer_token(request);
      if (!token || token->empty()) {
        throw ApiError::detail(Status::unauthorized,
                               "Authentication credentials were not provided.");
      }
      auto caller = authenticate_(*token);
      if (!caller) throw ApiError::detail(Status::unauthorized, "Invalid or expired token.");
      context.set_caller(*caller);
    }
    Reply reply = (*match.handler)(context);
    Response response{reply.status, request.version()};
    if (reply.serialized) {
      response.set(beast_http::field::content_type, "application/json");
      response.body() = *reply.serialized;
    } else if (reply.body) {
      response.set(beast_http::field::content_type, "application/json");
      response.body() = util::to_json_text(*reply.body);
    }
    return response;
  }

  if (ui_ && (request.method() == Verb::get || request.method() == Verb::head)) {
    if (auto file = ui_->lookup(path)) {
      Response response{Status::ok, request.version()};
      response.set(beast_http::field::content_type, file->content_type);
      // Hashed build assets never change; pages must be revalidated to pick up a new build.
      response.set(beast_http::field::cache_control, file->relative_path.rfind("assets/", 0) == 0
                                                         ? "public, max-age=31536000, immutable"
                                                         : "no-cache");
      response.body() = std::move(file->content);
      return response;
    }
  }
  throw ApiError::not_found();
}

Response Dispatcher::finish(const Request& request, Response response,
                            const std::string& request_id) const {
  response.version(request.version());
  response.set(beast_http::field::server, "hourloom");
  response.set("X-Request-Id", request_id);
  response.set("X-Content-Type-Options", "nosniff");
  response.keep_alive(request.keep_alive());
  cors_.decorate(request, response);
  response.prepare_payload();
  if (request.method() == Verb::head) response.body().clear();
  return response;
}

}  // namespace hourloom::server::http
