#pragma once

#include <string>
#include <string_view>

namespace hourloom::server::auth {

// argon2id in its encoded form (parameters and salt travel with the hash).
std::string hash_password(std::string_view password);
bool verify_password(std::string_view password, const std::string& encoded);

}  // namespace hourloom::server::auth
