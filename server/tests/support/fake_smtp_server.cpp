/*
 * Fakes an SMTP relay on loopback that speaks plain SMTP, STARTTLS or implicit TLS. The
 * constructor binds an ephemeral port and runs an accept loop on its own thread. Each connection
 * is a detached coroutine that sends the greeting, then lets converse() read CRLF-terminated lines
 * and answer each verb, recording every line and each finished message under one mutex. When a
 * conversation ends on STARTTLS, serve() runs the TLS handshake on the same socket and starts a
 * fresh conversation. Tests read commands() and mails(), check heard(), or block in
 * wait_for_mails() until DATA has delivered enough messages.
 */
#include "support/fake_smtp_server.hpp"

#include <openssl/evp.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// GCC 12 takes Asio's own frame allocator for a mismatched one in a coroutine this long.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace hourloom::test {
namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  // toupper goes through unsigned char, since passing a negative char value is undefined.
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  // Only padded input whose length is a multiple of 4 is accepted.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  // EVP_DecodeBlock counts '=' padding as zero bytes, so each trailing '=' drops one byte: a final
  // block ending in "==" decodes to 3 bytes and is trimmed to 1.
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) out.pop_back();
  return out;
}

// "<a@b.c> SIZE=10" after "MAIL FROM:" gives "a@b.c".
std::string path_argument(std::string_view line) {
  auto open = line.find('<');
  // The search for '>' starts at '<'; with no '<', open is npos, the search also gives npos, and
  // the result is "".
  auto close = line.find('>', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return {};
  return std::string(line.substr(open + 1, close - open - 1));
}

// Removes the extra leading dot an SMTP sender adds to lines that start with '.', so "..x\r\n"
// becomes ".x\r\n"; each line keeps its CRLF.
std::string undo_dot_stuffing(std::string_view data) {
  std::string out;
  std::size_t start = 0;
  while (start < data.size()) {
    auto end = data.find("\r\n", start);
    end = end == std::string_view::npos ? data.size() : end + 2;
    std::string_view line = data.substr(start, end - start);
    if (line.starts_with("..")) line.remove_prefix(1);
    out += line;
    start = end;
  }
  return out;
}

// Tells serve() how converse() ended: with a plain close or QUIT, or with STARTTLS to act on.
enum class Next { kClose, kStartTls };

}  // namespace

struct FakeSmtpServer::Impl {
  Options options;
  asio::io_context ioc;
  tcp::acceptor acceptor{ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  std::optional<ssl::context> tls;
  std::thread thread;

  // Guards commands, mails and refused, which the io thread writes and the test thread reads.
  mutable std::mutex mutex;
  mutable std::condition_variable arrived;
  std::vector<SmtpCommand> commands;
  std::vector<ReceivedMail> mails;
  // MAIL commands refused so far, counted across all connections.
  int refused = 0;

  void record(const std::string& line, bool over_tls) {
    std::lock_guard lock(mutex);
    commands.push_back({line, over_tls});
  }

  // One conversation on `stream` until QUIT, a closed connection or a STARTTLS to act on (then
  // `next` says so).
  template <class Stream>
  asio::awaitable<void> converse(Stream& stream, bool over_tls, Next& next) {
    std::string buffer;  // never carried across STARTTLS: nothing sent in the clear counts after
    auto reply = [&stream](const std::string& text) {
      return asio::async_write(stream, asio::buffer(text), asio::use_awaitable);
    };
    auto read_line = [&stream, &buffer]() {
      return asio::async_read_until(stream, asio::dynamic_buffer(buffer), "\r\n",
                                    asio::use_awaitable);
    };
    auto take_line = [&buffer](std::size_t n) {
      // n includes the CRLF, which the returned line drops.
      std::string line = buffer.substr(0, n - 2);
      buffer.erase(0, n);
      return line;
    };
    // Authentication is required only when a username is configured.
    const bool wants_auth = !options.username.empty();
    bool authenticated = false;
    ReceivedMail mail;
    for (;;) {
      // async_read_until can read past the first CRLF; those extra bytes stay in `buffer` for the
      // next line.
      std::string line = take_line(co_await read_line());
      record(line, over_tls);
      // The verb is matched case-insensitively; a line without a space is taken whole as the verb.
      std::string verb = upper(line.substr(0, line.find(' ')));
      if (verb == "EHLO" || verb == "HELO") {
        std::string text = "250-hourloom-test-relay\r\n";
        // STARTTLS is advertised only before the upgrade; the final "250 " line, with a space,
        // ends the multi-line reply.
        if (options.tls == Tls::kStartTls && !over_tls) text += "250-STARTTLS\r\n";
        // Offered even in the clear: a client must still not take it there.
        if (wants_auth) text += "250-AUTH PLAIN\r\n";
        text += "250 8BITMIME\r\n";
        co_await reply(text);
      } else if (verb == "STARTTLS") {
        if (options.tls != Tls::kStartTls || over_tls) {
          co_await reply("502 5.5.1 STARTTLS not offered\r\n");
        } else {
          co_await reply("220 2.0.0 Ready to start TLS\r\n");
          // serve() checks `next` after this return and runs the handshake.
          next = Next::kStartTls;
          co_return;
        }
      } else if (verb == "AUTH") {
        // "AUTH PLAIN" on its own, or with only a trailing space, leaves `rest` empty, and the
        // client is then prompted with 334.
        std::string rest = line.size() > 10 ? line.substr(11) : "";  // after "AUTH PLAIN "
        if (upper(line.substr(0, 10)) != "AUTH PLAIN") {
          co_await reply("504 5.5.4 Unrecognized authentication type\r\n");
          continue;
        }
        if (rest.empty()) {
          co_await reply("334 \r\n");
          rest = take_line(co_await read_line());
          // A placeholder is recorded instead of the line, so commands never holds the encoded
          // credentials.
          record("(AUTH PLAIN response)", over_tls);
        }
        auto decoded = base64_decode(rest);
        // PLAIN is authzid NUL user NUL password: the username lies between the two NULs and the
        // password follows the second. Without two NULs, or if decoding fails, the reply is 501.
        auto first = decoded ? decoded->find('\0') : std::string::npos;
        auto second = first == std::string::npos ? first : decoded->find('\0', first + 1);
        if (second == std::string::npos) {
          co_await reply("501 5.5.2 Cannot decode response\r\n");
          continue;
        }
        mail.username = decoded->substr(first + 1, second - first - 1);
        mail.password = decoded->substr(second + 1);
        // The credentials are stored on the mail even when wrong; `authenticated` alone decides
        // whether MAIL is accepted.
        authenticated = mail.username == options.username && mail.password == options.password;
        co_await reply(authenticated ? "235 2.7.0 Authentication successful\r\n"
                                     : "535 5.7.8 Authentication credentials invalid\r\n");
      } else if (verb == "MAIL") {
        bool refuse = false;
        {
          std::lock_guard lock(mutex);
          // A refusal is used up before the auth check, so an unauthenticated MAIL still counts.
          // With refuse_first = 2, the first two MAIL commands on any connections use up the
          // refusals.
          refuse = refused < options.refuse_first;
          if (refuse) ++refused;
        }
        if (wants_auth && !authenticated) {
          co_await reply("530 5.7.0 Authentication required\r\n");
        } else if (refuse) {
          co_await reply("451 4.3.0 Try again later\r\n");
        } else {
          mail.from = path_argument(line);
          // A new MAIL starts a new recipient list; username and password carry over from AUTH.
          mail.to.clear();
          co_await reply("250 2.1.0 Ok\r\n");
        }
      } else if (verb == "RCPT") {
        // RCPT is accepted even without a preceding MAIL.
        mail.to.push_back(path_argument(line));
        co_await reply("250 2.1.5 Ok\r\n");
      } else if (verb == "DATA") {
        co_await reply("354 End data with <CR><LF>.<CR><LF>\r\n");
        std::size_t n = co_await asio::async_read_until(stream, asio::dynamic_buffer(buffer),
                                                        "\r\n.\r\n", asio::use_awaitable);
        // n counts through the "\r\n.\r\n" terminator, and dropping its last 3 bytes keeps the
        // message's final CRLF: "Hi\r\n.\r\n" gives n = 7 and keeps "Hi\r\n".
        mail.data = undo_dot_stuffing(std::string_view(buffer).substr(0, n - 3));
        buffer.erase(0, n);
        mail.over_tls = over_tls;
        {
          std::lock_guard lock(mutex);
          // A copy is stored, and the same `mail` stays in use for the next message on this
          // connection.
          mails.push_back(mail);
        }
        // Notified after the lock is released, waking wait_for_mails().
        arrived.notify_all();
        co_await reply("250 2.0.0 Ok: queued\r\n");
      } else if (verb == "RSET" || verb == "NOOP") {
        co_await reply("250 2.0.0 Ok\r\n");
      } else if (verb == "QUIT") {
        co_await reply("221 2.0.0 Bye\r\n");
        co_return;
      } else {
        co_await reply("502 5.5.2 Command not recognized\r\n");
      }
    }
  }

  asio::awaitable<void> serve(tcp::socket socket) {
    try {
      const std::string greeting = "220 hourloom-test-relay ESMTP\r\n";
      if (options.tls == Tls::kImplicit) {
        // The TLS stream wraps the socket by reference; the socket lives in this coroutine frame.
        ssl::stream<tcp::socket&> stream(socket, *tls);
        co_await stream.async_handshake(ssl::stream_base::server, asio::use_awaitable);
        co_await asio::async_write(stream, asio::buffer(greeting), asio::use_awaitable);
        Next next = Next::kClose;
        co_await converse(stream, true, next);
        co_return;
      }
      co_await asio::async_write(socket, asio::buffer(greeting), asio::use_awaitable);
      Next next = Next::kClose;
      co_await converse(socket, false, next);
      // The upgrade uses the same socket, and the new converse() starts with an empty buffer; a
      // second STARTTLS there gets 502 because over_tls is true.
      if (next == Next::kStartTls) {
        ssl::stream<tcp::socket&> stream(socket, *tls);
        co_await stream.async_handshake(ssl::stream_base::server, asio::use_awaitable);
        co_await converse(stream, true, next);
      }
    } catch (const std::exception&) {
      // A client that hung up or refused the certificate ends only its own conversation.
    }
  }

  asio::awaitable<void> accept_loop() {
    for (;;) {
      tcp::socket socket = co_await acceptor.async_accept(asio::use_awaitable);
      asio::co_spawn(ioc, serve(std::move(socket)), asio::detached);
    }
  }
};

FakeSmtpServer::FakeSmtpServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (impl_->options.tls != Tls::kNone) {
    auto& tls = impl_->tls.emplace(ssl::context::tls_server);
    tls.use_certificate_chain(asio::buffer(impl_->options.identity.certificate_pem));
    tls.use_private_key(asio::buffer(impl_->options.identity.private_key_pem), ssl::context::pem);
  }
  // Spawned before the thread starts, so run() has work and does not return at once.
  asio::co_spawn(impl_->ioc, impl_->accept_loop(), asio::detached);
  impl_->thread = std::thread([impl = impl_.get()] { impl->ioc.run(); });
}

FakeSmtpServer::~FakeSmtpServer() {
  // stop() ends run() despite the pending accept, and join() waits for the thread.
  impl_->ioc.stop();
  impl_->thread.join();
}

std::string FakeSmtpServer::url() const {
  // Only implicit TLS uses the smtps scheme; STARTTLS servers still give smtp.
  return (impl_->options.tls == Tls::kImplicit ? "smtps://127.0.0.1:" : "smtp://127.0.0.1:") +
         std::to_string(impl_->acceptor.local_endpoint().port());
}

std::vector<SmtpCommand> FakeSmtpServer::commands() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->commands;
}

std::vector<ReceivedMail> FakeSmtpServer::mails() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mails;
}

bool FakeSmtpServer::heard(const std::string& prefix) const {
  // Case-insensitive prefix match over a snapshot copy of the commands.
  const std::string wanted = upper(prefix);
  for (const auto& command : commands()) {
    if (upper(command.line).starts_with(wanted)) return true;
  }
  return false;
}

bool FakeSmtpServer::wait_for_mails(std::size_t count, std::chrono::seconds limit) const {
  std::unique_lock lock(impl_->mutex);
  // The predicate is checked before any wait, so enough mail already there returns true at once;
  // reaching the time limit without enough returns false.
  return impl_->arrived.wait_for(lock, limit, [&] { return impl_->mails.size() >= count; });
}

}  // namespace hourloom::test
