/*
 * Writes each message as its own .eml file in the outbox directory: the text comes from
 * compose_mail, the file appears under its final name only once complete, and an optional listener
 * is then told of it. File names begin with a UTC timestamp, so they sort in the order written.
 */
#include "auth/mail_outbox.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "auth/crypto.hpp"
#include "auth/mail_message.hpp"
#include "util/log.hpp"

namespace hourloom::server::auth {
namespace {

std::string format_time(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, format, &tm);
  return buffer;
}

void write_file(const std::filesystem::path& path, const std::string& content) {
  // O_EXCL refuses an existing file, so a name clash throws instead of overwriting; mode 0600
  // keeps the file to its owner.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  // A single write must take the whole text and fsync must succeed before the file counts as
  // written; a short write counts as a failure.
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
            ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

MailOutbox::MailOutbox(
    std::filesystem::path directory, std::string from,
    std::function<void(const MailMessage&, const std::filesystem::path&)> written)
    : directory_(std::move(directory)), from_(std::move(from)), written_(std::move(written)) {}

std::filesystem::path MailOutbox::send(const MailMessage& message) const {
  std::filesystem::create_directories(directory_);
  // Random hex after the second-resolution timestamp keeps apart two messages written in the same
  // second.
  std::string id = hex(random_bytes(6));
  std::string name = format_time("%Y%m%dT%H%M%SZ") + "-" + id + ".eml";
  std::string content = compose_mail(from_, message, new_message_id(from_), std::time(nullptr));
  // Written under a temporary name and renamed, so a reader never sees half a message.
  auto temporary = directory_ / ("." + name + ".tmp");
  auto final_path = directory_ / name;
  write_file(temporary, content);
  std::filesystem::rename(temporary, final_path);
  util::log_info("mail written to outbox: " + final_path.string());
  if (written_) {
    // The message is in place whatever the listener does.
    try {
      written_(message, final_path);
    } catch (const std::exception& e) {
      util::log_error(std::string("outbox listener failed: ") + e.what());
    }
  }
  return final_path;
}

}  // namespace hourloom::server::auth
