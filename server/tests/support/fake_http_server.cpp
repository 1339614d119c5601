#include "support/fake_http_server.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <stdexcept>
#include <thread>

namespace hourloom::test {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// Runs the PEM writer into a memory BIO and copies its bytes out before the BIO is freed. A writer
// result other than 1 throws.
std::string pem_of(const std::function<int(BIO*)>& write) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || write(bio.get()) != 1) throw std::runtime_error("PEM export failed");
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '+' becomes a space, and '%' becomes a byte only when two hex digits follow it. Otherwise the
// '%' is kept as is, so "%zz" passes through unchanged and "a+b%20c" gives "a b c".
std::string form_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
               hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      // Skips the two hex digits just consumed.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

// Generates a P-256 key and a certificate signed by that same key, with issuer equal to subject.
// It is valid from an hour before now until a day after, and any OpenSSL failure in key, extension
// or signing throws.
TlsIdentity self_signed_identity(const std::string& subject_alt_name) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  if (!key || !cert) throw std::runtime_error("key generation failed");
  std::uint32_t serial = 0;
  // The serial is random, and the shift right by one keeps it inside a non-negative long.
  RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
  // Version value 2 is X.509 v3, which subjectAltName extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(serial >> 1));
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("hourloom test"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  // Takes OpenSSL config syntax such as "DNS:localhost"; a value it cannot parse gives null.
  X509_EXTENSION* san =
      X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, subject_alt_name.c_str());
  if (!san) throw std::runtime_error("bad subject alt name");
  X509_add_ext(cert.get(), san, -1);
  X509_EXTENSION_free(san);
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) throw std::runtime_error("sign failed");
  return {pem_of([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); }), pem_of([&](BIO* b) {
            return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
          })};
}

// Binding port 0 lets the OS pick a free port. The acceptor closes on return, so the port is free
// but unlistened, and another process may take it later.
std::uint16_t closed_port() {
  asio::io_context ioc;
  tcp::acceptor acceptor(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

// Splits on '&' and then on the first '='. A pair without '=' maps to an empty value, and a
// repeated key keeps its last value: "a=1&b&a=2" gives a→"2" and b→"".
std::map<std::string, std::string> parse_form(std::string_view body) {
  std::map<std::string, std::string> form;
  while (!body.empty()) {
    auto amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    auto eq = pair.find('=');
    form[form_decode(pair.substr(0, eq))] =
        eq == std::string_view::npos ? "" : form_decode(pair.substr(eq + 1));
    // After the last pair, `amp` is npos and the empty view ends the loop.
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
  }
  return form;
}

struct FakeHttpServer::Impl {
  asio::io_context ioc;
  // Port 0 again: the real port is fixed when Impl is built, and port() reads it back.
  tcp::acceptor acceptor{ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  // Engaged only when an identity was given; serve() and url() both branch on it.
  std::optional<ssl::context> tls;
  Handler handler;
  std::thread thread;

  template <class Stream>
  asio::awaitable<void> answer(Stream& stream, std::string server_name) {
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    // Only one request is read per connection.
    co_await http::async_read(stream, buffer, request, asio::use_awaitable);
    FakeRequest in{std::string(request.method_string()), std::string(request.target()),
                   std::string(request[http::field::content_type]), request.body(),
                   std::move(server_name)};
    FakeResponse out;
    try {
      out = handler(in);
    } catch (const std::exception& e) {
      out = {500, e.what(), "text/plain"};
    }
    // 11 is Beast's encoding of HTTP/1.1.
    http::response<http::string_body> response{static_cast<http::status>(out.status), 11};
    response.set(http::field::content_type, out.content_type);
    // Sends Connection: close, matching the single request read per connection.
    response.keep_alive(false);
    response.body() = std::move(out.body);
    // Sets Content-Length from the body.
    response.prepare_payload();
    co_await http::async_write(stream, response, asio::use_awaitable);
  }

  asio::awaitable<void> serve(tcp::socket socket) {
    try {
      if (!tls) {
        beast::tcp_stream stream(std::move(socket));
        co_await answer(stream, "");
        co_return;
      }
      beast::ssl_stream<beast::tcp_stream> stream(std::move(socket), *tls);
      co_await stream.async_handshake(ssl::stream_base::server, asio::use_awaitable);
      // Read after the handshake; a client that sent no SNI gives null, passed on as "".
      const char* sni = SSL_get_servername(stream.native_handle(), TLSEXT_NAMETYPE_host_name);
      co_await answer(stream, sni ? sni : "");
    } catch (const std::exception&) {
      // A client that gave up (refused certificate, time-out) ends only its own connection.
    }
  }

  asio::awaitable<void> accept_loop() {
    for (;;) {
      tcp::socket socket = co_await acceptor.async_accept(asio::use_awaitable);
      // Each connection runs detached, so a slow client does not hold up the next accept.
      asio::co_spawn(ioc, serve(std::move(socket)), asio::detached);
    }
  }
};

FakeHttpServer::FakeHttpServer(Handler handler, std::optional<TlsIdentity> identity)
    : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  if (identity) {
    auto& tls = impl_->tls.emplace(ssl::context::tls_server);
    tls.use_certificate_chain(asio::buffer(identity->certificate_pem));
    tls.use_private_key(asio::buffer(identity->private_key_pem), ssl::context::pem);
  }
  // The accept loop is spawned before the thread starts, so run() has pending work and does not
  // return at once.
  asio::co_spawn(impl_->ioc, impl_->accept_loop(), asio::detached);
  // The thread holds a raw Impl pointer; this holds because the destructor joins before impl_ is
  // destroyed.
  impl_->thread = std::thread([impl = impl_.get()] { impl->ioc.run(); });
}

FakeHttpServer::~FakeHttpServer() {
  // stop() makes run() return even while the accept loop and connections are still pending, and
  // join() then waits for it.
  impl_->ioc.stop();
  impl_->thread.join();
}

std::uint16_t FakeHttpServer::port() const {
  return impl_->acceptor.local_endpoint().port();
}

std::string FakeHttpServer::url(const std::string& path) const {
  return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port()) + path;
}

}  // namespace hourloom::test
