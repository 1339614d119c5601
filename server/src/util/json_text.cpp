/*
 * Serialises a Boost.JSON value to text by hand. write recurses through arrays and objects,
 * writing object members in the object's own iteration order. Strings and keys go through
 * write_string for escaping, and numbers go through std::to_chars, whose default form is the
 * shortest text that reads back to the same value. Everything is appended to the single string
 * that to_json_text returns.
 */
#include "util/json_text.hpp"

#include <boost/json.hpp>
#include <charconv>
#include <cmath>

namespace hourloom::server::util {
namespace json = boost::json;

namespace {

void write_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          // Only bytes 0x00 to 0x1F reach here, so the high digit is 0 or 1.
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// to_chars with no format argument writes the shortest round-tripping form: 42.9 stays 42.9 and
// 1260.0 becomes 1260. If it fails, the append is empty.
template <typename Number>
void write_number(std::string& out, Number n) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

void write(std::string& out, const json::value& v) {
  switch (v.kind()) {
    case json::kind::null:
      out += "null";
      break;
    case json::kind::bool_:
      out += v.get_bool() ? "true" : "false";
      break;
    case json::kind::int64:
      write_number(out, v.get_int64());
      break;
    case json::kind::uint64:
      write_number(out, v.get_uint64());
      break;
    case json::kind::double_:
      if (std::isfinite(v.get_double())) {
        write_number(out, v.get_double());
      } else {
        out += "null";  // JSON has no infinity or NaN
      }
      break;
    case json::kind::string:
      write_string(out, v.get_string());
      break;
    case json::kind::array: {
      out += '[';
      bool first = true;
      // The comma goes before every item except the first, so an empty array gives [].
      for (const auto& item : v.get_array()) {
        if (!first) out += ',';
        first = false;
        write(out, item);
      }
      out += ']';
      break;
    }
    case json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : v.get_object()) {
        if (!first) out += ',';
        first = false;
        write_string(out, key);
        out += ':';
        write(out, item);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string to_json_text(const json::value& value) {
  std::string out;
  // Room for a typical small response up front, so short values do not reallocate while growing.
  out.reserve(256);
  write(out, value);
  return out;
}

}  // namespace hourloom::server::util
