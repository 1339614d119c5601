/*
 * Loads the server's secret key from a file, first creating one from random bytes when the file is
 * missing and the policy allows it, and rejects keys shorter than 32 characters after trimming.
 */
#include "auth/secret_key.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "auth/crypto.hpp"

namespace hourloom::server::auth {
namespace {

constexpr std::size_t kMinimumKeyBytes = 32;

std::string trim(std::string text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// O_EXCL makes a race with a second process harmless: only one of them writes the key.
bool create_key_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw std::runtime_error("cannot create secret key file " + path.string() + ": " +
                             std::strerror(errno));
  }
  // 48 random bytes encode to 64 characters, well above the minimum; the trailing newline is
  // trimmed off again on load.
  std::string key = base64url_encode(random_bytes(48)) + "\n";
  bool ok =
      ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    // A partly written key file is removed so a later start does not read a short key.
    std::filesystem::remove(path);
    throw std::runtime_error("cannot write secret key file " + path.string());
  }
  return true;
}

}  // namespace

std::string load_secret_key(const std::filesystem::path& path, KeyPolicy policy) {
  if (!std::filesystem::exists(path)) {
    if (policy == KeyPolicy::kMustExist) {
      throw std::runtime_error("secret key file " + path.string() +
                               " does not exist; a public server needs one (for example: "
                               "openssl rand -base64 48 > " +
                               path.string() + " && chmod 600 " + path.string() + ")");
    }
    // The result is ignored: when another process created the file first, its key is read below
    // like any existing one.
    create_key_file(path);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read secret key file " + path.string());
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Trimming drops spaces, tabs, CR and LF at both ends, so the length check counts only the key
  // itself.
  std::string key = trim(buffer.str());
  if (key.size() < kMinimumKeyBytes) {
    throw std::runtime_error("secret key file " + path.string() + " holds fewer than " +
                             std::to_string(kMinimumKeyBytes) + " characters");
  }
  return key;
}

}  // namespace hourloom::server::auth
