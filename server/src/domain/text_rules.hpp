#pragma once

#include <string>
#include <string_view>

namespace hourloom::server::domain {

std::string trim(std::string_view text);
// Trimmed and lower-cased (ASCII), the form in which addresses are compared.
std::string email_key(std::string_view email);
// A plain local@domain.tld rule: no spaces, one "@", a dot in the domain part.
bool is_valid_email(std::string_view email);
// "#rrggbb"
bool is_hex_color(std::string_view text);
// Length in Unicode code points of a UTF-8 text (names are limited in characters, not bytes).
std::size_t character_count(std::string_view text);

}  // namespace hourloom::server::domain
