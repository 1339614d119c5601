/*
 * Helpers that read the OAuth redirect's HTTP request line: text is first turned into code points,
 * with invalid UTF-8 replaced by U+FFFD, and then re-encoded, percent-decoded or searched for one
 * query parameter. The lookup finds the request target in the first line, cuts its query, splits
 * on '&' and decodes the first matching value through url_decode. escape_html is kept apart so
 * that a decoded value can be placed in a reply page.
 */
#include "callback_query.hpp"

#include <cstdint>
#include <vector>

namespace hourloom::shell {
namespace {

// U+FFFD, the value written for each byte that begins no valid sequence.
constexpr char32_t kReplacement = 0xFFFD;

// Writes one code point as one to four UTF-8 bytes, chosen by its size, e.g. U+00E9 is below 0x800
// and becomes 0xC3 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes UTF-8 into code points; a byte that starts no valid sequence becomes U+FFFD.
std::vector<char32_t> code_points(std::string_view bytes) {
  // At most one code point per byte, so reserving bytes.size() is enough.
  std::vector<char32_t> out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // All continuation bytes must lie inside the input, e.g. "b\xC3" ends with a lead byte whose
    // follower is missing, so 0xC3 becomes U+FFFD.
    bool valid = i + static_cast<std::size_t>(extra) < bytes.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (next & 0x3F);
      }
    }
    // Rejects overlong forms (below the minimum for this length), values above U+10FFFF and
    // surrogates. Only the lead byte is consumed, so its followers are read again as bytes of
    // their own.
    if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The value of one hexadecimal digit in either case, or -1 for any other character.
int hex_digit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// The six ASCII whitespace characters; they separate the parts of the request line.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

// Decodes and re-encodes, so valid input comes back unchanged and each bad byte costs three bytes
// of U+FFFD.
std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char32_t c : code_points(bytes)) append_utf8(out, c);
  return out;
}

// Works on code points, not bytes, so an escape appends the code point it spells, e.g. "%C3%A9"
// gives U+00C3 then U+00A9, and a non-ASCII character in the input is copied whole.
std::string url_decode(std::string_view text) {
  const auto chars = code_points(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Up to two characters are taken and consumed whether or not they read as hex.
      const std::size_t taken = std::min<std::size_t>(2, chars.size() - i - 1);
      int value = 0;
      bool hex = taken > 0;
      for (std::size_t k = 1; k <= taken; ++k) {
        const int digit = hex_digit(chars[i + k]);
        if (digit < 0) hex = false;
        value = value * 16 + (digit < 0 ? 0 : digit);
      }
      // Examples: "%zz!" takes "zz", fails as hex and appends nothing, so only "!" remains; "%4"
      // at the end takes one digit and gives U+0004; "100%" takes nothing and drops the "%".
      if (hex) append_utf8(out, static_cast<char32_t>(value));
      // Skips the characters that were taken; the loop's own increment then steps past them.
      i += taken;
    } else {
      append_utf8(out, c);
    }
  }
  return out;
}

// Failure messages are part of the result; callers and tests compare them as text.
QueryValue extract_query_param(std::string_view request, std::string_view name) {
  if (request.empty()) return QueryFailure{"Empty request"};
  // Only the first line is read; a trailing CR of a CRLF ending is removed.
  std::string_view line = request.substr(0, request.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  // The request target is the second run of non-blank characters.
  std::string_view target;
  int piece = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    // Runs after the second are still counted but not kept, so "GET   /?code=spaced   HTTP/1.1"
    // yields "/?code=spaced".
    if (++piece == 2) target = line.substr(start, i - start);
  }
  // A line of one part, such as "GET", has no target.
  if (piece < 2) return QueryFailure{"No path"};

  const std::string not_found = "Parameter '" + std::string(name) + "' not found";
  const std::size_t question = target.find('?');
  if (question == std::string_view::npos) return QueryFailure{not_found};
  std::string_view query = target.substr(question + 1);
  // The query ends at a second '?', so for "/?x=1?y=2" only "x=1" is searched.
  query = query.substr(0, query.find('?'));

  // The first piece whose text before its first '=' equals `name` wins; pieces without '=' are
  // skipped, and "x=a=b" yields "a=b".
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    const std::size_t eq = part.find('=');
    if (eq != std::string_view::npos && part.substr(0, eq) == name)
      return url_decode(part.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return QueryFailure{not_found};
}

// Byte by byte; bytes of multibyte UTF-8 never equal these ASCII characters and pass through
// unchanged.
std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace hourloom::shell
