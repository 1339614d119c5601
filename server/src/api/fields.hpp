#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hourloom::server::api {

// Reads fields of a request body and collects field errors ({"<field>": ["..."]}). A field of
// the wrong type records an error and reads as absent; `check()` raises them all as one 400.
class Fields {
 public:
  explicit Fields(const boost::json::object& body) : body_(body) {}

  bool has(std::string_view key) const { return body_.contains(key); }
  bool is_null(std::string_view key) const;
  const boost::json::value* raw(std::string_view key) const { return body_.if_contains(key); }

  // Absent or null reads as none.
  std::optional<std::string> text(std::string_view key);
  std::optional<bool> flag(std::string_view key);
  std::optional<std::int64_t> integer(std::string_view key);

  // As above, recording "This field is required." when absent or null.
  std::optional<std::string> required_text(std::string_view key);
  std::optional<std::int64_t> required_integer(std::string_view key);

  // The first error of a field is the one shown; later ones are dropped.
  void error(std::string_view key, std::string_view message);
  bool has_error(std::string_view key) const { return errors_.contains(key); }
  bool ok() const { return errors_.empty(); }
  void check() const;

 private:
  const boost::json::object& body_;
  boost::json::object errors_;
};

// A trimmed name of 1..max characters, or an error under `key`.
std::optional<std::string> read_name(Fields& fields, std::string_view key, bool required,
                                     std::size_t max = 100);
// "#rrggbb" or null; `present` tells whether the field was given at all.
std::optional<std::string> read_color(Fields& fields, std::string_view key);

}  // namespace hourloom::server::api
