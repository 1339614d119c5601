/*
 * Small text checks and normalisations that work byte by byte: whitespace trimming, address keys
 * and validation, hex colours and UTF-8 character counts.
 */
#include "domain/text_rules.hpp"

#include <algorithm>

namespace hourloom::server::domain {
namespace {
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::string trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string email_key(std::string_view email) {
  std::string key = trim(email);
  std::transform(key.begin(), key.end(), key.begin(), [](char c) {
    // Only ASCII A to Z change; bytes of any other character pass through untouched.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return key;
}

bool is_valid_email(std::string_view email) {
  if (email.size() > 254) return false;
  auto at = email.find('@');
  // Rejects an empty local part ("@x.io"), a missing "@" and a second "@".
  if (at == 0 || at == std::string_view::npos ||
      email.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  if (std::any_of(email.begin(), email.end(),
                  [](char c) { return is_space(c) || static_cast<unsigned char>(c) < 0x20; })) {
    return false;
  }
  std::string_view domain = email.substr(at + 1);
  auto dot = domain.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

bool is_hex_color(std::string_view text) {
  return text.size() == 7 && text[0] == '#' &&
         std::all_of(text.begin() + 1, text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte "é" counts
    // once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace hourloom::server::domain
