#pragma once

#include <filesystem>
#include <string>

namespace hourloom::server::auth {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;  // plain text
};

// Without a mail relay every message is written as an .eml file into the outbox folder, where
// the user (or a test) can open it. Only the file name is logged: bodies carry tokens.
class MailOutbox {
 public:
  MailOutbox(std::filesystem::path directory, std::string from);

  // Answers the path of the written file; throws when it cannot be written.
  std::filesystem::path send(const MailMessage& message) const;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::string from_;
};

}  // namespace hourloom::server::auth
