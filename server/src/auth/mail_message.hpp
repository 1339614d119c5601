#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hourloom::server::auth {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;  // plain text
  std::string link;  // the address the body asks the reader to open, if any
};

// The bare address of a sender or recipient text: "Name <a@b.c>" gives "a@b.c", "a@b.c" itself.
std::string envelope_address(std::string_view text);

// A unique Message-ID under the domain of the sender's address ("localhost" when it has none).
std::string new_message_id(std::string_view from);

// The message as it goes on the wire or into an .eml file: headers, a blank line and the body,
// every line ending in CRLF. Header fields never carry line breaks.
std::string compose_mail(std::string_view from, const MailMessage& message,
                         std::string_view message_id, std::int64_t unix_seconds);

}  // namespace hourloom::server::auth
