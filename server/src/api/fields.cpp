/*
 * Implements the Fields readers and the name and colour helpers used by the route handlers. Each
 * typed reader returns none for an absent or null key and records an error only when the type is
 * wrong, keeping the first error per key. The required readers first turn absent or null into a
 * "required" error, then defer to the typed reader. read_name trims the text and checks it is
 * neither blank nor too long. read_color accepts only a hex colour, so null stays a way to clear
 * it. Nothing throws until check(), which raises every collected error as one 400.
 */
#include "api/fields.hpp"

#include "domain/text_rules.hpp"
#include "http/api_error.hpp"

namespace hourloom::server::api {
namespace json = boost::json;

bool Fields::is_null(std::string_view key) const {
  const json::value* v = body_.if_contains(key);
  return v && v->is_null();
}

std::optional<std::string> Fields::text(std::string_view key) {
  const json::value* v = body_.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) {
    error(key, "Not a valid string.");
    return std::nullopt;
  }
  return std::string(v->as_string());
}

std::optional<bool> Fields::flag(std::string_view key) {
  const json::value* v = body_.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_bool()) {
    error(key, "Must be a valid boolean.");
    return std::nullopt;
  }
  return v->as_bool();
}

std::optional<std::int64_t> Fields::integer(std::string_view key) {
  const json::value* v = body_.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  if (v->is_int64()) return v->as_int64();
  // A JSON number can be held as uint64; it is accepted only while it fits int64, so 2^63 is
  // rejected.
  if (v->is_uint64() && v->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(v->as_uint64());
  }
  error(key, "A valid integer is required.");
  return std::nullopt;
}

std::optional<std::string> Fields::required_text(std::string_view key) {
  if (!raw(key) || is_null(key)) {
    error(key, "This field is required.");
    return std::nullopt;
  }
  return text(key);
}

std::optional<std::int64_t> Fields::required_integer(std::string_view key) {
  if (!raw(key) || is_null(key)) {
    error(key, "This field is required.");
    return std::nullopt;
  }
  return integer(key);
}

void Fields::error(std::string_view key, std::string_view message) {
  // A later message for the same key is dropped, so the first error found is the one shown.
  if (!errors_.contains(key)) errors_[key] = json::array{json::string(message)};
}

void Fields::check() const {
  if (!errors_.empty()) throw http::ApiError(http::Status::bad_request, errors_);
}

std::optional<std::string> read_name(Fields& fields, std::string_view key, bool required,
                                     std::size_t max) {
  auto value = required ? fields.required_text(key) : fields.text(key);
  if (!value) {
    // On an optional name, absent means keep the current name, but an explicit null is an error.
    if (!required && fields.is_null(key)) fields.error(key, "This field may not be null.");
    return std::nullopt;
  }
  std::string name = domain::trim(*value);
  if (name.empty()) {
    fields.error(key, "This field may not be blank.");
    return std::nullopt;
  }
  // Length is counted in characters, not bytes, against `max` (100 unless the caller passes
  // another).
  if (domain::character_count(name) > max) {
    fields.error(key, "Ensure this field has no more than " + std::to_string(max) + " characters.");
    return std::nullopt;
  }
  return name;
}

std::optional<std::string> read_color(Fields& fields, std::string_view key) {
  auto value = fields.text(key);
  // Absent or null returns none with no error.
  if (!value) return std::nullopt;
  if (!domain::is_hex_color(*value)) {
    fields.error(key, "Enter a colour as # followed by six hexadecimal digits.");
    return std::nullopt;
  }
  return value;
}

}  // namespace hourloom::server::api
