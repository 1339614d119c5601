#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "auth/mail_message.hpp"

namespace hourloom::server::auth {

// Without a mail relay (or when the relay could not take a message) every message is written as
// an .eml file into the outbox folder, where the user (or a test) can open it. Only the file
// name is logged: bodies carry tokens.
class MailOutbox {
 public:
  // `written` (may be empty) hears of each message once its file is in place.
  MailOutbox(std::filesystem::path directory, std::string from,
             std::function<void(const MailMessage&, const std::filesystem::path&)> written = {});

  // Answers the path of the written file; throws when it cannot be written.
  std::filesystem::path send(const MailMessage& message) const;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::string from_;
  std::function<void(const MailMessage&, const std::filesystem::path&)> written_;
};

}  // namespace hourloom::server::auth
