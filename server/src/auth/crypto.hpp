#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hourloom::server::auth {

// Bytes from the operating system's cryptographic random source.
std::string random_bytes(std::size_t count);
// A random token of `bytes` bytes in unpadded base64url (safe in paths and queries).
std::string random_token(std::size_t bytes = 32);

std::string sha256(std::string_view data);
std::string hmac_sha256(std::string_view key, std::string_view data);
bool constant_time_equal(std::string_view a, std::string_view b);

std::string base64url_encode(std::string_view data);
std::optional<std::string> base64url_decode(std::string_view text);
std::string hex(std::string_view data);

}  // namespace hourloom::server::auth
