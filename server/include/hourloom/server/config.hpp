#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace hourloom::server {

// A message written to the outbox, because no mail relay is set or the relay did not take it:
// a program that embeds the server can show it to its user.
struct OutboxMail {
  std::string to;
  std::string subject;
  std::string link;            // the address the message asks its reader to open
  std::filesystem::path file;  // the written .eml file
};

// Run-time settings of the backend service. Every one is a command-line flag and an
// environment variable (flags win); `usage()` lists them.
struct Config {
  std::string listen_host = "127.0.0.1";
  std::uint16_t listen_port = 21850;  // 0 picks a free port
  std::filesystem::path data_dir;     // required
  std::filesystem::path database;     // default: <data dir>/hourloom.sqlite3
  // or a postgresql:// address
  unsigned database_pool = 8;             // PostgreSQL connections for reads
  std::filesystem::path secret_key_file;  // default: <data dir>/secret.key
  // Public mode: reachable beyond this machine. The Host check is off, the secret key must be
  // provided (never generated) and a non-loopback listen address is allowed.
  bool public_mode = false;
  std::vector<std::string> allowed_origins;  // besides the app's own and the dev server's
  std::vector<std::string> allowed_hosts;    // extra Host names accepted in loopback mode
  std::filesystem::path mail_outbox;         // default: <data dir>/outbox
  std::string mail_from = "Hourloom <no-reply@localhost>";
  std::string public_origin;  // mail links; default: this server's own origin
  // Called on the server's mail thread after each outbox write; not a setting (set by an
  // embedding program). It must not block.
  std::function<void(const OutboxMail&)> on_outbox_mail;
  // Mail relay; without an address every message goes to the outbox.
  std::string smtp_url;  // smtp://host:587 (STARTTLS required) or smtps://host:465
  std::string smtp_username;
  std::string smtp_password;
  std::filesystem::path smtp_ca_file;  // trust anchors for the relay beside the system's
  // Waits before each new attempt after a relay failure that may pass; then the outbox. Not a
  // setting.
  std::vector<std::chrono::milliseconds> smtp_retry_delays = {
      std::chrono::seconds(5), std::chrono::seconds(30), std::chrono::seconds(120)};
  std::filesystem::path serve_ui;  // a built UI to serve at this origin, or empty
  unsigned threads = 0;            // I/O threads; 0: the processor count (at least 2)
  // Not a setting: how long a live connection's socket may take no data while frames wait for
  // it before the connection is dropped (tests shorten it).
  std::chrono::milliseconds live_stall_limit{30'000};
  bool sample_data = true;  // new accounts start with a week of sample data

  // Human verification at sign-up. Without a secret any non-empty token passes.
  std::string verification_secret;
  std::string verification_url = "https://challenges.cloudflare.com/turnstile/v0/siteverify";

  // Social sign-in; a provider without a client id answers that it is not configured.
  std::string google_client_id;
  std::string google_client_secret;
  std::string google_token_url = "https://oauth2.googleapis.com/token";
  std::string apple_client_id;  // the service identifier
  std::string apple_team_id;
  std::string apple_key_id;
  std::string apple_private_key;  // PEM (PKCS#8) of the ES256 key that signs the client secret
  std::string apple_token_url = "https://appleid.apple.com/auth/token";
};

// What the command line asked for: a configuration to run, a text to print (help), or an error.
struct ParsedArguments {
  enum class Kind { kRun, kHelp, kError } kind = Kind::kRun;
  Config config;
  std::string message;
};

// `env` maps environment variable names to values (the caller passes the process environment).
ParsedArguments parse_arguments(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env);
std::string usage();

}  // namespace hourloom::server
