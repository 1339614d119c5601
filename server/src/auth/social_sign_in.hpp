#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hourloom::server::auth {

// An OAuth provider's token endpoint and what its ID tokens must say.
struct SocialProvider {
  std::string name;          // "google", "apple"
  std::string display_name;  // "Google", "Apple"
  std::string client_id;
  std::string client_secret;
  std::string token_url;
  std::vector<std::string> issuers;
};

struct CodeGrant {
  std::string code;
  std::string redirect_uri;
  std::optional<std::string> code_verifier;  // PKCE, passed on when the client sent one
};

struct SocialIdentity {
  std::string subject;
  std::string email;  // empty when the provider gave none
  bool email_verified = false;
  std::string name;  // empty when the token carries none
};

// kRefused: the provider or its token said no (the message is the reason to show).
// kUnavailable: no usable answer (unreachable, malformed).
class SocialSignInError : public std::runtime_error {
 public:
  enum class Kind { kRefused, kUnavailable };
  SocialSignInError(Kind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Exchanges an authorization code at the provider's token endpoint and reads the identity from
// the ID token of the answer.
SocialIdentity exchange_code(const SocialProvider& provider, const CodeGrant& grant,
                             std::int64_t now_seconds);

// The claims of an ID token received straight from the provider's token endpoint. Its
// signature is not checked: the answer came from the provider itself over TLS.
SocialIdentity read_id_token(const SocialProvider& provider, std::string_view token,
                             std::int64_t now_seconds);

struct AppleKey {
  std::string team_id;
  std::string key_id;
  std::string private_key_pem;
};

// Apple's client secret: a short-lived JWT signed with the team's ES256 key. Throws KeyError
// when the key is unusable.
std::string apple_client_secret(const AppleKey& key, const std::string& client_id,
                                std::int64_t now_seconds);

}  // namespace hourloom::server::auth
