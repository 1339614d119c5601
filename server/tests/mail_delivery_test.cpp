/*
 * Tests mail delivery end to end. A FakeSmtpServer plays the relay, a MailBox records what reaches
 * the outbox, LogCapture gathers the server log, and TestServer runs with a config that points at
 * them. The cases cover TLS and login on relay delivery, refusal of relays that cannot be trusted
 * with fallback to the outbox, retry counts for passing failures, startup errors, MailSender stop
 * behaviour, outbox links without a relay, and mail work that runs only after the HTTP answer. The
 * small helpers read and write files, pull a token from a link line, and count occurrences.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <mutex>
#include <regex>
#include <sstream>

#include "auth/mail_sender.hpp"
#include "support/accounts.hpp"
#include "support/database_access.hpp"
#include "support/fake_smtp_server.hpp"
#include "support/http_client.hpp"
#include "support/log_capture.hpp"
#include "support/mail_box.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;
using Tls = FakeSmtpServer::Tls;
using namespace std::chrono_literals;

constexpr auto kVerifySubject = "Confirm your e-mail address for Hourloom";
constexpr auto kResetSubject = "Reset your Hourloom password";

// Binary mode keeps the CRLF line ends that link_token looks for.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns its path so a call can sit inline in an argument list.
std::filesystem::path write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The token of the first "<origin>/<kind>/<token>" line in a message.
std::string link_token(const std::string& text, const std::string& origin,
                       const std::string& kind) {
  // Dots in origin are escaped so they match only a dot. The token is 20 or more characters from
  // A-Z, a-z, 0-9, '_' and '-', directly followed by CRLF, so a token cut short or wrapped onto
  // another line gives no match. No match gives "".
  std::smatch match;
  const std::regex link(std::regex_replace(origin, std::regex(R"(\.)"), R"(\.)") + "/" + kind +
                        R"(/([A-Za-z0-9_-]{20,})\r\n)");
  return std::regex_search(text, match, link) ? match[1].str() : "";
}

// Counts the relay's recorded command lines that begin with prefix.
std::size_t count_lines(const FakeSmtpServer& relay, const std::string& prefix) {
  std::size_t n = 0;
  for (const auto& command : relay.commands()) n += command.line.starts_with(prefix) ? 1 : 0;
  return n;
}

// Each search restarts one past the last hit, so overlapping hits each count.
std::size_t count_text(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Runs once for STARTTLS and once for TLS from the first byte. The password file ends in a
// newline, yet the relay must receive "relay pass 1", so the trailing newline is dropped when the
// file is read.
TEST(MailDelivery, VerificationMailGoesThroughTheRelayEncryptedWithItsLinkIntact) {
  const auto identity = self_signed_identity("IP:127.0.0.1");
  for (Tls tls : {Tls::kStartTls, Tls::kImplicit}) {
    SCOPED_TRACE(tls == Tls::kStartTls ? "STARTTLS" : "TLS from the start");
    FakeSmtpServer relay({tls, identity, "hourloom", "relay pass 1"});
    TempDir secrets;
    // As an operator sets it up: the password from a file, the relay's issuer as a trust
    // anchor, and mail links that open in the desktop program.
    auto parsed = server::parse_arguments(
        {"--smtp-url", relay.url(), "--smtp-username", "hourloom", "--smtp-password-file",
         write_file(secrets.path() / "password", "relay pass 1\n").string(), "--smtp-ca-file",
         write_file(secrets.path() / "ca.pem", identity.certificate_pem).string(),
         "--public-origin", "hourloom://app", "--mail-from", "Hourloom <no-reply@hourloom.test>"},
        {{"HOURLOOM_DATA_DIR", secrets.path().string()}});
    // Any other kind means the arguments were refused; parsed.message then says why.
    ASSERT_EQ(parsed.kind, server::ParsedArguments::Kind::kRun) << parsed.message;

    MailBox outbox;
    LogCapture log;
    Account account;
    std::filesystem::path outbox_dir;
    {
      // The MailBox's config wrapper lets the test see any mail that reaches the outbox, which
      // must stay empty here.
      TestServer server(outbox.config(parsed.config));
      outbox_dir = server.outbox();
      HttpClient client(server.port());
      account = sign_up(client);
      ASSERT_TRUE(relay.wait_for_mails(1));

      const ReceivedMail mail = relay.mails().at(0);
      EXPECT_TRUE(mail.over_tls);
      EXPECT_EQ(mail.username, "hourloom");
      EXPECT_EQ(mail.password, "relay pass 1");
      // Only the address inside "<...>" of the --mail-from value is used as the envelope sender.
      EXPECT_EQ(mail.from, "no-reply@hourloom.test");
      EXPECT_EQ(mail.to, std::vector<std::string>{account.email});
      EXPECT_NE(mail.data.find("Subject: " + std::string(kVerifySubject) + "\r\n"),
                std::string::npos);
      EXPECT_NE(mail.data.find("To: " + account.email + "\r\n"), std::string::npos);
      // Only the greeting and the upgrade itself are said in the clear.
      for (const auto& command : relay.commands()) {
        if (!command.over_tls) {
          EXPECT_TRUE(command.line.starts_with("EHLO") || command.line == "STARTTLS")
              << command.line;
        }
      }

      const std::string token = link_token(mail.data, "hourloom://app", "verify-email");
      ASSERT_FALSE(token.empty()) << mail.data;
      auto verified = client.post("/api/auth/verify-email/", json::object{{"token", token}});
      EXPECT_EQ(verified.status, 200) << verified.body;
      // The token is checked absent from the log while the server is still running.
      EXPECT_EQ(log.text().find(token), std::string::npos) << "a mail token in the log";
    }
    // The server has stopped, so its mail thread is done.
    EXPECT_TRUE(outbox.mails().empty());
    // The outbox directory may be missing or empty, but must hold no file.
    EXPECT_FALSE(std::filesystem::exists(outbox_dir) && !std::filesystem::is_empty(outbox_dir));
    const std::string text = log.text();
    // The log names the relay it delivered to but never the relay password.
    EXPECT_NE(text.find("mail handed to the relay " + relay.url()), std::string::npos) << text;
    EXPECT_EQ(text.find("relay pass 1"), std::string::npos) << "the relay password in the log";
  }
}

// Each refusal happens before any mail or credential could leave unprotected; the message then
// waits in the outbox and the log says why.
TEST(MailDelivery, RelaysThatCannotBeTrustedAreRefusedAndTheMailKept) {
  // One identity matches the loopback address the relay listens on; the other names a different
  // host, which tests the name check apart from the issuer check.
  const auto loopback = self_signed_identity("IP:127.0.0.1");
  const auto elsewhere = self_signed_identity("DNS:mail.example.test");
  struct Case {
    const char* name;
    Tls tls;
    const TlsIdentity* identity;
    bool trusted;
    const char* password;
    const char* reason;
  };
  // Each case fails at a different step before any mail is sent: no STARTTLS offer, an unknown
  // issuer, a wrong host name, and a login the relay refuses.
  const Case cases[] = {
      {"no STARTTLS offered", Tls::kNone, &loopback, true, "right pass",
       "does not offer STARTTLS; nothing was sent"},
      {"certificate of an unknown issuer", Tls::kStartTls, &loopback, false, "right pass",
       "could not be verified"},
      {"certificate for another host", Tls::kStartTls, &elsewhere, true, "right pass",
       "could not be verified"},
      {"password refused", Tls::kStartTls, &loopback, true, "wrong pass",
       "refused the user name or password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSmtpServer relay({c.tls, *c.identity, "hourloom", "right pass"});
    TempDir secrets;
    server::Config config;
    config.smtp_url = relay.url();
    config.smtp_username = "hourloom";
    config.smtp_password = c.password;
    // Untrusted cases get no trust anchor at all, so the relay's self-signed certificate cannot be
    // verified.
    if (c.trusted)
      config.smtp_ca_file = write_file(secrets.path() / "ca.pem", c.identity->certificate_pem);
    MailBox outbox;
    LogCapture log;
    {
      TestServer server(outbox.config(config));
      HttpClient client(server.port());
      auto account = sign_up(client);

      // The refused mail must still reach the outbox in full, a working link included.
      auto mails = outbox.wait_for(1);
      ASSERT_EQ(mails.size(), 1u);
      EXPECT_EQ(mails[0].to, account.email);
      EXPECT_EQ(mails[0].subject, kVerifySubject);
      EXPECT_EQ(mails[0].file.parent_path(), server.outbox());
      // Without a public origin the link uses the server's own origin.
      EXPECT_FALSE(link_token(read_file(mails[0].file), server.origin(), "verify-email").empty());
    }
    // No mail ever reached the relay, and no AUTH was sent before TLS.
    EXPECT_FALSE(relay.heard("MAIL FROM"));
    EXPECT_TRUE(relay.mails().empty());
    for (const auto& command : relay.commands()) {
      if (command.line.starts_with("AUTH")) {
        EXPECT_TRUE(command.over_tls) << command.line;
      }
    }
    const std::string text = log.text();
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find("written to the outbox instead"), std::string::npos) << text;
    // Refused for good: not tried again.
    EXPECT_EQ(text.find("trying again"), std::string::npos) << text;
    // The password is checked absent from the log, including in the cases where it was the right
    // one.
    EXPECT_EQ(text.find(c.password), std::string::npos) << "a relay password in the log";
  }
}

// Two retry delays allow three attempts: 10 ms then 20 ms. One refusal means success on the second
// try; constant refusal means three tries and then the outbox. "trying again" is logged once per
// retry, attempts - 1 times.
TEST(MailDelivery, PassingRelayFailuresAreTriedAgainThenTheOutboxTakesOver) {
  const auto identity = self_signed_identity("IP:127.0.0.1");
  struct Case {
    const char* name;
    int refusals;
    bool delivered;
    std::size_t attempts;
  };
  const Case cases[] = {
      {"refused once", 1, true, 2},
      {"refused every time", 100, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No user name or password is configured; the last field is how many times the relay refuses
    // before accepting.
    FakeSmtpServer relay({Tls::kStartTls, identity, "", "", c.refusals});
    TempDir secrets;
    server::Config config;
    config.smtp_url = relay.url();
    config.smtp_ca_file = write_file(secrets.path() / "ca.pem", identity.certificate_pem);
    config.smtp_retry_delays = {10ms, 20ms};
    MailBox outbox;
    LogCapture log;
    {
      TestServer server(outbox.config(config));
      HttpClient client(server.port());
      sign_up(client);
      if (c.delivered) {
        ASSERT_TRUE(relay.wait_for_mails(1));
      } else {
        ASSERT_EQ(outbox.wait_for(1).size(), 1u);
      }
    }
    EXPECT_EQ(count_lines(relay, "MAIL FROM"), c.attempts);
    EXPECT_EQ(relay.mails().size(), c.delivered ? 1u : 0u);
    EXPECT_EQ(outbox.mails().size(), c.delivered ? 0u : 1u);
    const std::string text = log.text();
    EXPECT_EQ(count_text(text, "trying again"), c.attempts - 1) << text;
    EXPECT_EQ(count_text(text, "written to the outbox instead"), c.delivered ? 0u : 1u) << text;
  }
}

// Startup must fail with a runtime_error that names the option at fault: a CA file that is not a
// certificate or does not exist, or a sender with no address.
TEST(MailDelivery, RelaySettingsThatCannotWorkStopTheStart) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string ca_file;
    std::string from;
    const char* says;
  };
  const Case cases[] = {
      {"trust anchors that are no certificates",
       write_file(dir.path() / "ca.pem", "not a certificate\n").string(), "Hourloom <a@b.test>",
       "--smtp-ca-file"},
      {"trust anchors that are not there", (dir.path() / "missing.pem").string(),
       "Hourloom <a@b.test>", "--smtp-ca-file"},
      {"a sender without an address", "", "Hourloom", "--mail-from"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server::Config config;
    // The relay address points at a closed port, so these errors must come from checking the
    // settings, not from contacting a relay.
    config.smtp_url = "smtp://127.0.0.1:" + std::to_string(closed_port());
    config.smtp_ca_file = c.ca_file;
    config.mail_from = c.from;
    try {
      TestServer server(config);
      // Reached only if construction did not throw.
      ADD_FAILURE() << "the server started";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Stopping never waits on a relay that does not answer, and loses nothing: what did not go out
// is in the outbox, and mail sent after the stop goes there at once.
TEST(MailSender, StopLosesNothing) {
  boost::asio::io_context ioc;
  // Connections complete in the backlog and then hear nothing: a relay that never greets.
  boost::asio::ip::tcp::acceptor silent(ioc, {boost::asio::ip::make_address("127.0.0.1"), 0});
  TempDir dir;
  std::mutex mutex;
  std::vector<std::string> written;
  // The listener runs on the mail thread, so it records subjects under mutex.
  server::auth::MailOutbox outbox(
      dir.path() / "outbox", "Hourloom <no-reply@hourloom.test>",
      [&](const server::auth::MailMessage& message, const std::filesystem::path&) {
        std::lock_guard lock(mutex);
        written.push_back(message.subject);
      });
  auto relay = std::make_unique<server::auth::SmtpRelay>(server::auth::SmtpSettings{
      "smtp://127.0.0.1:" + std::to_string(silent.local_endpoint().port()),
      "",
      "",
      {},
      "Hourloom <no-reply@hourloom.test>"});

  // The relay accepts the connection but never greets. stop() must still return promptly and hand
  // the queued message to the outbox, and a send after stop() goes straight there. The expected
  // order is "queued", then "after the stop".
  server::auth::MailSender sender(std::move(outbox), std::move(relay), {1h}, 100ms);
  sender.send({"ann@example.com", "queued", "body", ""});
  sender.stop();
  sender.send({"ann@example.com", "after the stop", "body", ""});

  // Taken again so reading written cannot overlap a late listener call.
  std::lock_guard lock(mutex);
  EXPECT_EQ(written, (std::vector<std::string>{"queued", "after the stop"}));
}

// The outbox listener hears of each mail with its link; links use the configured origin as it
// stands, the program's own scheme included.
TEST(MailDelivery, WithoutARelayMailGoesToTheOutboxAndItsListener) {
  for (const std::string public_origin : {"", "hourloom://app"}) {
    SCOPED_TRACE("public origin \"" + public_origin + "\"");
    server::Config config;
    config.public_origin = public_origin;
    MailBox outbox;
    TestServer server(outbox.config(config));
    const std::string origin = public_origin.empty() ? server.origin() : public_origin;
    HttpClient client(server.port());
    auto account = sign_up(client);
    ASSERT_EQ(
        client.post("/api/auth/forgot-password/", json::object{{"email", account.email}}).status,
        200);

    // Two mails are expected in order: verification from sign-up, then the password reset.
    auto mails = outbox.wait_for(2);
    ASSERT_EQ(mails.size(), 2u);
    const std::pair<const char*, const char*> expected[] = {{kVerifySubject, "verify-email"},
                                                            {kResetSubject, "reset-password"}};
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& mail = mails[i];
      const auto [subject, kind] = expected[i];
      EXPECT_EQ(mail.to, account.email);
      EXPECT_EQ(mail.subject, subject);
      EXPECT_EQ(mail.file.parent_path(), server.outbox());
      const std::string token = link_token(read_file(mail.file), origin, kind);
      ASSERT_FALSE(token.empty()) << read_file(mail.file);
      // The listener's link must equal the link in the written file, character for character.
      EXPECT_EQ(mail.link, origin + "/" + kind + "/" + token);
    }
    // The token taken from the listener's link must be accepted, proving the link carries the real
    // token.
    auto verified =
        client.post("/api/auth/verify-email/",
                    json::object{{"token", mails[0].link.substr(mails[0].link.rfind('/') + 1)}});
    EXPECT_EQ(verified.status, 200) << verified.body;
  }
}

// Forgot-password, resend-verification and sign-up answer while the mail thread is held: the
// look-up, the mail token and the mail all come after the answer, so an answer's timing says
// nothing about whether the address has an account.
TEST(MailDelivery, MailWorkComesAfterTheAnswer) {
  MailBox outbox;
  TestServer server(outbox.config());
  HttpClient client(server.port());
  auto ann = sign_up(client);
  // Waiting for the sign-up mail first keeps it out of the hold that follows.
  outbox.wait_for(1);

  outbox.hold();
  // The destructor releases the mail thread even when an ASSERT returns early, so the server can
  // stop.
  struct Release {
    MailBox& box;
    ~Release() { box.release(); }
  } release{outbox};
  auto answered_while_held = [&](const std::string& target, const json::object& body) {
    // Each request gets its own client on its own thread, with the port copied into the lambda.
    auto answer = std::async(std::launch::async, [&, port = server.port()] {
      HttpClient own(port);
      return own.post(target, body);
    });
    // Only a guard against hanging: held mail must never hold an answer.
    if (answer.wait_for(20s) != std::future_status::ready) {
      ADD_FAILURE() << target << " waited for the mail thread";
      // Releasing lets the stuck request finish so answer.get() cannot hang.
      outbox.release();
    }
    return answer.get();
  };

  auto known = answered_while_held("/api/auth/forgot-password/", {{"email", ann.email}});
  auto unknown = answered_while_held("/api/auth/forgot-password/", {{"email", "no@example.com"}});
  EXPECT_EQ(known.status, 200);
  // Equal bodies for a known and an unknown address: the answer reveals nothing about accounts.
  EXPECT_EQ(known.body, unknown.body);
  auto resend = answered_while_held("/api/auth/resend-verification/", {{"email", ann.email}});
  EXPECT_EQ(resend.status, 200) << resend.body;
  auto carl = answered_while_held("/api/auth/signup/", {{"email", "carl@example.com"},
                                                        {"password", "12345678"},
                                                        {"password_confirm", "12345678"},
                                                        {"turnstile_token", "ok"}});
  // Sign-up must answer 201 even though its verification mail is still held.
  EXPECT_EQ(carl.status, 201) << carl.body;
  // The resent verification's token is not made yet: its work waits behind the held mail.
  EXPECT_EQ(sql_text(server.database(),
                     "SELECT COUNT(*) FROM mail_tokens WHERE purpose = 'verify_email' AND user_id "
                     "= " +
                         std::to_string(ann.user_id)),
            "1");

  // Four mails in order: ann's sign-up, her reset, her new verification, and carl's verification.
  // The unknown address gets none, and the queue keeps request order.
  outbox.release();
  auto mails = outbox.wait_for(4);
  ASSERT_EQ(mails.size(), 4u);
  EXPECT_EQ(mails[1].to, ann.email);
  EXPECT_EQ(mails[1].subject, kResetSubject);
  EXPECT_EQ(mails[2].to, ann.email);
  EXPECT_EQ(mails[2].subject, kVerifySubject);
  EXPECT_EQ(mails[3].to, "carl@example.com");
}

}  // namespace
}  // namespace hourloom::test
