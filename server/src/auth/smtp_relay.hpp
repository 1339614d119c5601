#pragma once

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "auth/mail_message.hpp"

namespace hourloom::server::auth {

struct SmtpSettings {
  std::string url;  // smtp://host:587 (STARTTLS) or smtps://host:465
  std::string username;
  std::string password;
  std::filesystem::path ca_file;  // extra trust anchors beside the system's, or empty
  std::string from;               // "Name <address>"
};

// Why a message did not reach the relay, in words fit for the log (never a secret or a body).
// A permanent failure (no STARTTLS, a certificate or a password refused, a 5xx answer) will not
// go away by trying again.
class DeliveryError : public std::runtime_error {
 public:
  DeliveryError(const std::string& reason, bool permanent)
      : std::runtime_error(reason), permanent_(permanent) {}
  bool permanent() const { return permanent_; }

 private:
  bool permanent_;
};

// Hands messages to an SMTP relay through libcurl. Nothing leaves unencrypted: smtp:// must
// upgrade with STARTTLS before credentials or mail are sent, and the relay's certificate and
// host name are verified.
class SmtpRelay {
 public:
  // Throws std::runtime_error when the settings cannot work (address, CA file, libcurl lacks
  // SMTP over TLS).
  explicit SmtpRelay(SmtpSettings settings);

  // Blocks until the relay accepted the message; throws DeliveryError otherwise. `cancel`
  // turning true ends a transfer in progress.
  void deliver(const MailMessage& message, const std::atomic<bool>& cancel) const;

  // The relay's address, for the log.
  const std::string& url() const { return settings_.url; }

 private:
  SmtpSettings settings_;
};

// Checks an SMTP relay address; answers an error text, or "" when it is usable.
std::string check_smtp_url(std::string_view url);

}  // namespace hourloom::server::auth
