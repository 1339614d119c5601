#pragma once

#include <filesystem>
#include <string>

namespace hourloom::server::auth {

enum class KeyPolicy {
  kGenerateIfMissing,  // a local server makes its own key on first start
  kMustExist,          // a public server never invents one
};

// Reads the signing key (at least 32 bytes of text, surrounding white space ignored); with
// kGenerateIfMissing a missing file is created with mode 0600. Throws with a clear text.
std::string load_secret_key(const std::filesystem::path& path, KeyPolicy policy);

}  // namespace hourloom::server::auth
