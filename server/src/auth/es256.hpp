#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace hourloom::server::auth {

// The key is unusable: not PEM, encrypted, or not an ECDSA P-256 private key.
class KeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ECDSA over P-256 with SHA-256, as JWS "ES256" wants it: the 64-byte R||S form, not DER.
// `private_key_pem` is a PKCS#8 (or SEC1) PEM private key without a passphrase.
std::string es256_sign(std::string_view private_key_pem, std::string_view data);

}  // namespace hourloom::server::auth
