#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace hourloom::shell {

// What a lookup in the request line found: the decoded value, or why there is none.
struct QueryFailure {
  std::string message;
};
using QueryValue = std::variant<std::string, QueryFailure>;

// The decoded value of one query parameter of an HTTP request's first line. Only the request
// target's query is read; the key is compared exactly and is not decoded.
QueryValue extract_query_param(std::string_view request, std::string_view name);

// "+" becomes a space; "%" takes up to two following characters and appends the character whose
// code point they spell in hexadecimal (nothing when they do not), consuming them either way.
std::string url_decode(std::string_view text);

// Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

// The five HTML special characters written as character references.
std::string escape_html(std::string_view text);

}  // namespace hourloom::shell
