/*
 * Builds the text of an outgoing mail: the bare address is cut from a sender or recipient text, a
 * Message-ID takes the sender's domain, and compose_mail joins single-line headers, a UTC date and
 * the body with every line ending turned into CRLF. Both the outbox file and the relay transfer
 * carry this output.
 */
#include "auth/mail_message.hpp"

#include <ctime>

#include "auth/crypto.hpp"

namespace hourloom::server::auth {
namespace {

// Header values never carry line breaks, so no field can smuggle in another header.
std::string header_value(std::string_view text) {
  std::string out;
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

// Strips only spaces and tabs from both ends; an all-blank text gives an empty string.
std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

std::string rfc5322_date(std::int64_t unix_seconds) {
  // Written by hand: strftime's day and month names follow the process locale.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t time = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  // gmtime_r gives UTC fields, which is why the zone is written as a fixed +0000.
  gmtime_r(&time, &tm);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday],
                tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return buffer;
}

}  // namespace

std::string envelope_address(std::string_view text) {
  auto open = text.rfind('<');
  if (open != std::string_view::npos) {
    auto close = text.find('>', open);
    if (close != std::string_view::npos) return trim(text.substr(open + 1, close - open - 1));
  }
  return trim(text);
}

std::string new_message_id(std::string_view from) {
  std::string address = envelope_address(from);
  auto at = address.rfind('@');
  std::string domain = at == std::string::npos ? "" : address.substr(at + 1);
  bool usable = !domain.empty();
  for (char c : domain) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '-';
    usable = usable && allowed;
  }
  return "<" + hex(random_bytes(12)) + "@" + (usable ? domain : "localhost") + ">";
}

std::string compose_mail(std::string_view from, const MailMessage& message,
                         std::string_view message_id, std::int64_t unix_seconds) {
  std::string content;
  content += "From: " + header_value(from) + "\r\n";
  content += "To: " + header_value(message.to) + "\r\n";
  content += "Subject: " + header_value(message.subject) + "\r\n";
  content += "Date: " + rfc5322_date(unix_seconds) + "\r\n";
  content += "Message-ID: " + header_value(message_id) + "\r\n";
  content += "MIME-Version: 1.0\r\n";
  content += "Content-Type: text/plain; charset=utf-8\r\n";
  content += "Content-Transfer-Encoding: 8bit\r\n\r\n";
  // Bare CR, bare LF and CRLF in the body each become one CRLF, so "a\rb\nc" gives "a\r\nb\r\nc".
  for (std::size_t i = 0; i < message.body.size(); ++i) {
    char c = message.body[i];
    if (c == '\r') {
      content += "\r\n";
      if (i + 1 < message.body.size() && message.body[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      content += "\r\n";
    } else {
      content += c;
    }
  }
  // An empty body already ends with the blank line after the headers, so nothing is added; a last
  // body line without a break gets one.
  if (content.size() < 2 || content.compare(content.size() - 2, 2, "\r\n") != 0) content += "\r\n";
  return content;
}

}  // namespace hourloom::server::auth
