#include <gtest/gtest.h>

#include <fstream>

#include "auth/mail_message.hpp"
#include "auth/smtp_relay.hpp"
#include "hourloom/server/config.hpp"
#include "support/temp_dir.hpp"

namespace hourloom::test {
namespace {
namespace auth = server::auth;

TEST(MailRules, EnvelopeAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"Hourloom <no-reply@example.com>", "no-reply@example.com"},
      {"no-reply@example.com", "no-reply@example.com"},
      {"  ann@example.com ", "ann@example.com"},
      {"\"Team <x>\" <team@example.com>", "team@example.com"},
      {"Broken <ann@example.com", "Broken <ann@example.com"},
      {"", ""},
  };
  for (const auto& [text, address] : cases)
    EXPECT_EQ(auth::envelope_address(text), address) << text;
}

TEST(MailRules, MessageIdTakesTheSendersDomain) {
  EXPECT_TRUE(
      auth::new_message_id("Hourloom <no-reply@mail.example.com>").ends_with("@mail.example.com>"));
  EXPECT_TRUE(auth::new_message_id("nobody").ends_with("@localhost>"));
  EXPECT_TRUE(auth::new_message_id("x <a@b c>").ends_with("@localhost>"));
  EXPECT_NE(auth::new_message_id("a@b.c"), auth::new_message_id("a@b.c"));
}

TEST(MailRules, ComposedMessage) {
  auth::MailMessage message{"ann@example.com\r\nBcc: eve@example.com", "Hello\nX-Injected: 1",
                            "first line\nhourloom://app/verify-email/abc_DEF-1\r\nlast\rend",
                            "hourloom://app/verify-email/abc_DEF-1"};
  std::string text = auth::compose_mail("Hourloom <no-reply@localhost>", message, "<id@localhost>",
                                        86400LL * 365 * 30);
  EXPECT_EQ(text,
            "From: Hourloom <no-reply@localhost>\r\n"
            "To: ann@example.com  Bcc: eve@example.com\r\n"
            "Subject: Hello X-Injected: 1\r\n"
            "Date: Sat, 25 Dec 1999 00:00:00 +0000\r\n"
            "Message-ID: <id@localhost>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=utf-8\r\n"
            "Content-Transfer-Encoding: 8bit\r\n"
            "\r\n"
            "first line\r\nhourloom://app/verify-email/abc_DEF-1\r\nlast\r\nend\r\n");
}

TEST(MailRules, RelayAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"smtp://mail.example.com:587", true},
      {"SMTPS://mail.example.com:465", true},
      {"smtp://[::1]:25/hourloom.example", true},
      {"http://mail.example.com", false},
      {"mail.example.com:587", false},
      {"smtp://ann:secret@mail.example.com", false},
      {"smtp://", false},
      {"smtps://:465", false},
  };
  for (const auto& [url, usable] : cases) {
    EXPECT_EQ(auth::check_smtp_url(url).empty(), usable) << url;
  }
}

TEST(MailRules, RelaySettingsFromFlagsFilesAndEnvironment) {
  TempDir dir;
  const auto password_file = dir.path() / "smtp-password";
  std::ofstream(password_file) << "s3cret pass\n";
  using server::ParsedArguments;
  const std::map<std::string, std::string> base = {{"HOURLOOM_DATA_DIR", dir.path().string()}};

  auto parsed = server::parse_arguments(
      {"--smtp-url", "smtp://relay.example.com:587", "--smtp-username", "ann",
       "--smtp-password-file", password_file.string(), "--smtp-ca-file", "/etc/relay-ca.pem"},
      base);
  ASSERT_EQ(parsed.kind, ParsedArguments::Kind::kRun) << parsed.message;
  EXPECT_EQ(parsed.config.smtp_url, "smtp://relay.example.com:587");
  EXPECT_EQ(parsed.config.smtp_username, "ann");
  EXPECT_EQ(parsed.config.smtp_password, "s3cret pass");
  EXPECT_EQ(parsed.config.smtp_ca_file, "/etc/relay-ca.pem");

  auto env = base;
  env["HOURLOOM_SMTP_URL"] = "smtps://relay.example.com";
  env["HOURLOOM_SMTP_USERNAME"] = "bob";
  env["HOURLOOM_SMTP_PASSWORD"] = "from the environment";
  parsed = server::parse_arguments({}, env);
  ASSERT_EQ(parsed.kind, ParsedArguments::Kind::kRun) << parsed.message;
  EXPECT_EQ(parsed.config.smtp_url, "smtps://relay.example.com");
  EXPECT_EQ(parsed.config.smtp_password, "from the environment");

  struct Refusal {
    std::vector<std::string> args;
    const char* says;
  };
  const Refusal refusals[] = {
      {{"--smtp-url", "http://relay.example.com"}, "smtp://"},
      {{"--smtp-url", "smtp://ann:pw@relay.example.com"}, "--smtp-password-file"},
      {{"--smtp-password-file", password_file.string()}, "--smtp-username"},
      {{"--smtp-password-file", (dir.path() / "missing").string()}, "cannot read"},
  };
  for (const auto& refusal : refusals) {
    auto result = server::parse_arguments(refusal.args, base);
    EXPECT_EQ(result.kind, ParsedArguments::Kind::kError) << refusal.args[1];
    EXPECT_NE(result.message.find(refusal.says), std::string::npos) << result.message;
  }
  const std::string help = server::usage();
  for (const char* flag : {"--smtp-url", "--smtp-username", "--smtp-password-file",
                           "--smtp-ca-file", "HOURLOOM_SMTP_PASSWORD"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
}  // namespace hourloom::test
