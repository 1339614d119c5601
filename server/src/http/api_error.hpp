#pragma once

#include <boost/json/object.hpp>
#include <exception>
#include <string>
#include <string_view>

#include "http/types.hpp"

namespace hourloom::server::http {

// A failure that becomes an error answer: a status and a JSON body whose first message reads
// well on its own ({"detail": ...} or {"<field>": [...]}).
class ApiError : public std::exception {
 public:
  ApiError(Status status, boost::json::object body) : status_(status), body_(std::move(body)) {}

  static ApiError detail(Status status, std::string_view message) {
    return ApiError(status, boost::json::object{{"detail", message}});
  }
  static ApiError field(std::string_view field, std::string_view message) {
    boost::json::object body;
    body[field] = boost::json::array{boost::json::string(message)};
    return ApiError(Status::bad_request, std::move(body));
  }
  static ApiError not_found() { return detail(Status::not_found, "Not found."); }

  Status status() const { return status_; }
  const boost::json::object& body() const { return body_; }
  boost::json::object& body() { return body_; }
  const char* what() const noexcept override { return "api error"; }

 private:
  Status status_;
  boost::json::object body_;
};

}  // namespace hourloom::server::http
