#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_http_server.hpp"

namespace hourloom::test {

// One command line as the stand-in read it, and whether it came over TLS.
struct SmtpCommand {
  std::string line;
  bool over_tls = false;
};

// A message the stand-in accepted.
struct ReceivedMail {
  std::string from;             // MAIL FROM address, without the angle brackets
  std::vector<std::string> to;  // RCPT TO addresses
  std::string data;             // the message as sent, dot-stuffing undone
  std::string username;         // from AUTH PLAIN, empty without one
  std::string password;
  bool over_tls = false;
};

// A small SMTP relay on 127.0.0.1 and its own thread. It offers STARTTLS (or not, or speaks
// TLS from the first byte), asks for AUTH PLAIN when given credentials, and records everything
// it was told.
class FakeSmtpServer {
 public:
  enum class Tls { kStartTls, kNone, kImplicit };
  struct Options {
    Tls tls = Tls::kStartTls;
    TlsIdentity identity;  // needed unless kNone
    std::string username;  // empty: mail is taken without AUTH
    std::string password;
    int refuse_first = 0;  // MAIL FROM answered "451" this many times before one is taken
  };

  explicit FakeSmtpServer(Options options);
  FakeSmtpServer(const FakeSmtpServer&) = delete;
  FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;
  ~FakeSmtpServer();

  // "smtp://127.0.0.1:PORT" ("smtps://" for implicit TLS).
  std::string url() const;
  std::vector<SmtpCommand> commands() const;
  std::vector<ReceivedMail> mails() const;
  // Whether some command line starts with `prefix` (case-insensitive).
  bool heard(const std::string& prefix) const;
  // Waits until `count` messages arrived; answers whether they did within `limit`.
  bool wait_for_mails(std::size_t count,
                      std::chrono::seconds limit = std::chrono::seconds(30)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hourloom::test
