/*
 * Builds a Config from environment variables and command-line arguments using one table of
 * options. Each entry pairs a flag and an environment variable with an apply function that writes
 * a Config field and answers an error or an empty string. parse_arguments first applies every
 * non-empty environment variable in table order, then each command-line flag, so a flag overrides
 * its variable. It then checks the SMTP credentials and fills in a default data directory. usage
 * walks the same table to print help, skipping entries that have only an environment variable.
 */
#include "hourloom/server/config.hpp"

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

#include "auth/smtp_relay.hpp"

namespace hourloom::server {
namespace {

// One row of the options table; a null flag marks a setting that is read only from the
// environment.
struct Option {
  const char* flag;
  const char* env;
  const char* value_name;  // nullptr: a switch without a value
  const char* help;
  std::function<std::string(Config&, const std::string&)> apply;  // answers an error or ""
};

// Splits on commas, trims spaces (not tabs) at both ends of each item and drops empty items: "a,
// b,, c " gives a, b and c.
std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    auto begin = item.find_first_not_of(' ');
    auto end = item.find_last_not_of(' ');
    // An item made only of spaces has begin at npos and is skipped.
    if (begin != std::string::npos) items.push_back(item.substr(begin, end - begin + 1));
  }
  return items;
}

std::string parse_listen(Config& c, const std::string& value) {
  // The last colon separates the port, so IPv6 hosts keep their inner colons: "[::1]:8080" gives
  // host "[::1]" and port 8080.
  auto colon = value.rfind(':');
  // A missing colon or an empty host, as in ":80", is rejected before any field is written.
  if (colon == std::string::npos || colon == 0)
    return "--listen expects HOST:PORT, got \"" + value + "\"";
  std::string host = value.substr(0, colon);
  // Brackets are stripped only around a host longer than two characters, so "[::1]" becomes ::1.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  std::string port_text = value.substr(colon + 1);
  unsigned port = 0;
  auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // The whole port text must be digits within 0-65535. "80x" stops early and fails the end check,
  // an empty port fails from_chars, and 70000 is over the limit.
  if (ec != std::errc() || end != port_text.data() + port_text.size() || port > 65535) {
    return "--listen: \"" + port_text + "\" is not a port number";
  }
  c.listen_host = host;
  c.listen_port = static_cast<std::uint16_t>(port);
  return "";
}

bool truthy(const std::string& value) {
  // Only these exact lowercase words count; any other value, including "TRUE" or "0", is false.
  return value == "1" || value == "true" || value == "yes" || value == "on";
}

// Secrets come from a file (or an environment variable), never from the command line, where
// any user of the machine could read them.
std::string read_secret(std::string& target, const std::string& path) {
  // Binary mode keeps the file's bytes as they are. If the file cannot be opened, the target field
  // is left unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path;
  std::stringstream text;
  text << in.rdbuf();
  target = text.str();
  // Trailing newlines, carriage returns and spaces are dropped, so a file holding "abc\r\n" yields
  // "abc". Leading whitespace is kept.
  while (!target.empty() &&
         (target.back() == '\n' || target.back() == '\r' || target.back() == ' '))
    target.pop_back();
  return "";
}

// The value as given, into a text or a path setting.
template <auto Field>
std::string set_text(Config& c, const std::string& v) {
  c.*Field = v;
  return "";
}

template <std::vector<std::string> Config::*Field>
std::string set_list(Config& c, const std::string& v) {
  // The split list replaces the field's whole value, so a list given as a flag replaces the
  // environment's list instead of adding to it.
  c.*Field = split_list(v);
  return "";
}

template <bool Config::*Field>
std::string set_switch(Config& c, const std::string& v) {
  // A switch set through its environment variable to "0" or "no" ends up off, because only truthy
  // words turn it on.
  c.*Field = truthy(v);
  return "";
}

template <std::string Config::*Field>
std::string set_secret_file(Config& c, const std::string& v) {
  // The flag's value is a path. read_secret's error text, or an empty string, is passed back as
  // this option's answer.
  return read_secret(c.*Field, v);
}

const std::vector<Option>& options() {
  // Built once, on first use. Row order matters because environment variables are applied in this
  // order. Each environment-only secret row follows its file row, so it overrides the file's
  // contents when both variables are set.
  static const std::vector<Option> table = {
      {"--listen", "HOURLOOM_LISTEN", "HOST:PORT",
       "address to listen on (default 127.0.0.1:21850; port 0 picks a free one)", parse_listen},
      {"--data-dir", "HOURLOOM_DATA_DIR", "DIR", "data directory (default $XDG_DATA_HOME/hourloom)",
       set_text<&Config::data_dir>},
      {"--database", "HOURLOOM_DATABASE", "FILE|URL",
       "SQLite database file (default <data dir>/hourloom.sqlite3), or a PostgreSQL database "
       "postgresql://USER@HOST/NAME shared by several instances (keep the password in "
       "~/.pgpass or PGPASSFILE, not in the address)",
       set_text<&Config::database>},
      {"--secret-key-file", "HOURLOOM_SECRET_KEY_FILE", "FILE",
       "token signing key (default <data dir>/secret.key; created with mode 0600 unless --public)",
       set_text<&Config::secret_key_file>},
      {"--public", "HOURLOOM_PUBLIC", nullptr,
       "serve beyond this machine: no Host check, the secret key file must already exist",
       set_switch<&Config::public_mode>},
      {"--allowed-origins", "HOURLOOM_ALLOWED_ORIGINS", "LIST",
       "extra CORS origins, comma separated (hourloom://app, the dev server and this server's "
       "own origin are always allowed)",
       set_list<&Config::allowed_origins>},
      {"--allowed-hosts", "HOURLOOM_ALLOWED_HOSTS", "LIST",
       "extra Host names accepted in loopback mode, comma separated (127.0.0.1, localhost and "
       "::1 always are)",
       set_list<&Config::allowed_hosts>},
      {"--mail-outbox", "HOURLOOM_MAIL_OUTBOX", "DIR",
       "where outgoing mail is written as .eml files (default <data dir>/outbox)",
       set_text<&Config::mail_outbox>},
      {"--mail-from", "HOURLOOM_MAIL_FROM", "ADDRESS", "sender of outgoing mail",
       set_text<&Config::mail_from>},
      {"--smtp-url", "HOURLOOM_SMTP_URL", "URL",
       "mail relay: smtp://HOST:587 (STARTTLS required) or smtps://HOST:465; without one mail "
       "is written to the outbox",
       [](Config& c, const std::string& v) {
         // The address is stored before it is checked. A non-empty answer from check_smtp_url
         // becomes this option's error and stops parsing.
         c.smtp_url = v;
         return auth::check_smtp_url(v);
       }},
      {"--smtp-username", "HOURLOOM_SMTP_USERNAME", "NAME", "user name at the mail relay",
       set_text<&Config::smtp_username>},
      {"--smtp-password-file", "HOURLOOM_SMTP_PASSWORD_FILE", "FILE",
       "password at the mail relay (or HOURLOOM_SMTP_PASSWORD)",
       set_secret_file<&Config::smtp_password>},
      {nullptr, "HOURLOOM_SMTP_PASSWORD", nullptr, nullptr, set_text<&Config::smtp_password>},
      {"--smtp-ca-file", "HOURLOOM_SMTP_CA_FILE", "FILE",
       "PEM certificates trusted for the mail relay besides the system's",
       set_text<&Config::smtp_ca_file>},
      {"--public-origin", "HOURLOOM_PUBLIC_ORIGIN", "URL",
       "origin used in mail links (default: this server's own origin)",
       [](Config& c, const std::string& v) {
         c.public_origin = v;
         // All trailing slashes are removed, so an origin ending in two slashes loses both.
         while (!c.public_origin.empty() && c.public_origin.back() == '/')
           c.public_origin.pop_back();
         return std::string();
       }},
      {"--serve-ui", "HOURLOOM_SERVE_UI", "DIR",
       "serve a built UI from DIR at this server's origin", set_text<&Config::serve_ui>},
      {"--no-sample-data", "HOURLOOM_NO_SAMPLE_DATA", nullptr, "new accounts start empty",
       [](Config& c, const std::string& v) {
         // The switch is inverted. A bare --no-sample-data passes "1" and turns sample data off,
         // while HOURLOOM_NO_SAMPLE_DATA=0 keeps it on.
         c.sample_data = !truthy(v);
         return std::string();
       }},
      {"--verification-secret-file", "HOURLOOM_VERIFICATION_SECRET_FILE", "FILE",
       "secret for checking sign-up verification tokens (or HOURLOOM_VERIFICATION_SECRET); "
       "without one any non-empty token passes",
       set_secret_file<&Config::verification_secret>},
      {nullptr, "HOURLOOM_VERIFICATION_SECRET", nullptr, nullptr,
       set_text<&Config::verification_secret>},
      {"--verification-url", "HOURLOOM_VERIFICATION_URL", "URL",
       "endpoint that checks verification tokens", set_text<&Config::verification_url>},
      {"--google-client-id", "HOURLOOM_GOOGLE_CLIENT_ID", "ID",
       "Google OAuth client id (enables Google sign-in)", set_text<&Config::google_client_id>},
      {"--google-client-secret-file", "HOURLOOM_GOOGLE_CLIENT_SECRET_FILE", "FILE",
       "Google OAuth client secret (or HOURLOOM_GOOGLE_CLIENT_SECRET)",
       set_secret_file<&Config::google_client_secret>},
      {nullptr, "HOURLOOM_GOOGLE_CLIENT_SECRET", nullptr, nullptr,
       set_text<&Config::google_client_secret>},
      {"--google-token-url", "HOURLOOM_GOOGLE_TOKEN_URL", "URL", "Google's token endpoint",
       set_text<&Config::google_token_url>},
      {"--apple-client-id", "HOURLOOM_APPLE_CLIENT_ID", "ID",
       "Apple service identifier (enables Apple sign-in)", set_text<&Config::apple_client_id>},
      {"--apple-team-id", "HOURLOOM_APPLE_TEAM_ID", "ID", "Apple developer team id",
       set_text<&Config::apple_team_id>},
      {"--apple-key-id", "HOURLOOM_APPLE_KEY_ID", "ID", "id of the Apple sign-in key",
       set_text<&Config::apple_key_id>},
      {"--apple-private-key-file", "HOURLOOM_APPLE_PRIVATE_KEY_FILE", "FILE",
       "the Apple sign-in key, PEM (or HOURLOOM_APPLE_PRIVATE_KEY)",
       set_secret_file<&Config::apple_private_key>},
      {nullptr, "HOURLOOM_APPLE_PRIVATE_KEY", nullptr, nullptr,
       set_text<&Config::apple_private_key>},
      {"--apple-token-url", "HOURLOOM_APPLE_TOKEN_URL", "URL", "Apple's token endpoint",
       set_text<&Config::apple_token_url>},
      {"--threads", "HOURLOOM_THREADS", "N", "worker threads (default: from the processor count)",
       [](Config& c, const std::string& v) {
         unsigned n = 0;
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         // Counts from 0 to 256 pass, and 0 is stored as given.
         if (ec != std::errc() || end != v.data() + v.size() || n > 256) {
           return "--threads: \"" + v + "\" is not a thread count";
         }
         c.threads = n;
         return std::string();
       }},
      {"--database-pool", "HOURLOOM_DATABASE_POOL", "N",
       "PostgreSQL connections for reads (default 8; writes and notifications use one more "
       "each)",
       [](Config& c, const std::string& v) {
         unsigned n = 0;
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         // Unlike --threads, zero is rejected here, so the stored count is always between 1 and
         // 1000.
         if (ec != std::errc() || end != v.data() + v.size() || n == 0 || n > 1000) {
           return "--database-pool: \"" + v + "\" is not a connection count (1-1000)";
         }
         c.database_pool = n;
         return std::string();
       }},
  };
  return table;
}

std::filesystem::path default_data_dir(const std::map<std::string, std::string>& env) {
  // XDG_DATA_HOME takes precedence over HOME, and a variable set to an empty string counts as
  // unset.
  if (auto it = env.find("XDG_DATA_HOME"); it != env.end() && !it->second.empty()) {
    return std::filesystem::path(it->second) / "hourloom";
  }
  if (auto it = env.find("HOME"); it != env.end() && !it->second.empty()) {
    return std::filesystem::path(it->second) / ".local" / "share" / "hourloom";
  }
  // An empty path means there is no default; parse_arguments reports that as an error.
  return {};
}

}  // namespace

std::string usage() {
  std::string text =
      "Usage: hourloom-server [options]\n\n"
      "The Hourloom backend service: REST API under /api/ and the live channel at\n"
      "/ws/time-tracking/, with its data in SQLite. Every option can also be given as the\n"
      "environment variable shown beside it; a command-line flag wins.\n\n";
  // Entries are printed in table order, the same order used to apply environment variables.
  for (const auto& o : options()) {
    if (!o.flag) continue;  // environment only
    std::string head =
        std::string("  ") + o.flag + (o.value_name ? std::string(" ") + o.value_name : "");
    text += head;
    // Pads the flag column to 34 characters, with at least one space. "  --listen HOST:PORT" is 20
    // long and gets 14 spaces, while a head of 34 or more gets a single space.
    text += std::string(head.size() < 34 ? 34 - head.size() : 1, ' ');
    text += o.env;
    text += "\n      ";
    text += o.help;
    text += "\n";
  }
  text += "  --help\n      show this text\n";
  return text;
}

// The config is filled in place. The error and help paths return a copy of result with kind and
// message set, still holding whatever was applied before the stop.
ParsedArguments parse_arguments(const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& env) {
  ParsedArguments result;
  Config& config = result.config;
  auto fail = [&](std::string message) {
    result.kind = ParsedArguments::Kind::kError;
    result.message = std::move(message);
    return result;
  };

  for (const auto& o : options()) {
    // Variables set to an empty string are ignored, so an empty value cannot clear a default.
    // Errors here are prefixed with the variable's name; the flag path below adds no such prefix.
    if (auto it = env.find(o.env); it != env.end() && !it->second.empty()) {
      if (auto error = o.apply(config, it->second); !error.empty())
        return fail(o.env + (": " + error));
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Help stops parsing at once, so arguments after it are never checked. An environment error
    // found earlier has already returned.
    if (arg == "--help" || arg == "-h") {
      result.kind = ParsedArguments::Kind::kHelp;
      result.message = usage();
      return result;
    }
    std::string inline_value;
    bool has_inline = false;
    // Only arguments starting with "--" are split at '=': "--threads=4" yields the flag and "4",
    // while "-h=x" stays whole and is then unknown.
    if (arg.starts_with("--")) {
      if (auto eq = arg.find('='); eq != std::string_view::npos) {
        inline_value = std::string(arg.substr(eq + 1));
        arg = arg.substr(0, eq);
        has_inline = true;
      }
    }
    const Option* option = nullptr;
    // Environment-only rows have a null flag and can never match.
    for (const auto& o : options()) {
      if (o.flag && arg == o.flag) option = &o;
    }
    if (!option) return fail("unknown option \"" + std::string(arg) + "\" (see --help)");
    std::string value;
    if (!option->value_name) {
      // A switch given alone gets "1". "--public=no" passes "no", which truthy turns into false.
      value = has_inline ? inline_value : "1";
    } else if (has_inline) {
      value = inline_value;
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value whatever it looks like, so "--mail-from --public"
      // stores "--public" as the sender.
      value = args[++i];
    } else {
      return fail(std::string(arg) + " needs a value (" + option->value_name + ")");
    }
    if (auto error = option->apply(config, value); !error.empty()) return fail(error);
  }

  // Checked after both sources, so the password and the user name may come from different ones.
  if (!config.smtp_password.empty() && config.smtp_username.empty())
    return fail("an SMTP password is set without --smtp-username");
  // The default is filled in only when neither source named a directory. It reads XDG_DATA_HOME or
  // HOME from the same env map.
  if (config.data_dir.empty()) config.data_dir = default_data_dir(env);
  if (config.data_dir.empty())
    return fail("no data directory: give --data-dir or set XDG_DATA_HOME");
  return result;
}

}  // namespace hourloom::server
