/*
 * Hashes passwords with argon2id into the library's self-describing encoded string and checks a
 * password against such a string.
 */
#include "auth/passwords.hpp"

#include <argon2.h>

#include <stdexcept>

#include "auth/crypto.hpp"

namespace hourloom::server::auth {
namespace {
// OWASP's baseline for argon2id: 19 MiB, two passes, one lane.
constexpr std::uint32_t kTimeCost = 2;
constexpr std::uint32_t kMemoryKiB = 19 * 1024;
constexpr std::uint32_t kLanes = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
}  // namespace

std::string hash_password(std::string_view password) {
  std::string salt = random_bytes(kSaltBytes);
  std::size_t length =
      argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id);
  // The buffer is sized by the library and cut at the first NUL after hashing, leaving just the
  // encoded text.
  std::string encoded(length, '\0');
  int rc = argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, password.data(), password.size(),
                                 salt.data(), salt.size(), kHashBytes, encoded.data(), length);
  if (rc != ARGON2_OK) throw std::runtime_error(std::string("argon2: ") + argon2_error_message(rc));
  encoded.resize(encoded.find('\0'));
  return encoded;
}

bool verify_password(std::string_view password, const std::string& encoded) {
  // Parameters and salt are read back from the encoded string, so hashes made with other settings
  // still verify; any error, not only a mismatch, answers false.
  return argon2id_verify(encoded.c_str(), password.data(), password.size()) == ARGON2_OK;
}

}  // namespace hourloom::server::auth
