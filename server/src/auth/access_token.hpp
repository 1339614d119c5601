#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hourloom::server::auth {

struct AccessClaims {
  std::int64_t user_id = 0;
  std::int64_t session_id = 0;
  std::int64_t issued_at = 0;   // seconds since the epoch
  std::int64_t expires_at = 0;  // seconds since the epoch
};

enum class ExpiryCheck { kEnforce, kIgnore };

// Access tokens are JWTs signed with HMAC-SHA256 under the server's secret key. Only "HS256" is
// accepted, so a token cannot choose a weaker algorithm ("none") for itself.
class AccessTokenSigner {
 public:
  static constexpr std::int64_t kLifetimeSeconds = 15 * 60;

  explicit AccessTokenSigner(std::string key);

  std::string sign(std::int64_t user_id, std::int64_t session_id, std::int64_t now_seconds) const;
  std::optional<AccessClaims> verify(std::string_view token, std::int64_t now_seconds,
                                     ExpiryCheck expiry = ExpiryCheck::kEnforce) const;

 private:
  std::string key_;
};

}  // namespace hourloom::server::auth
