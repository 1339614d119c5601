#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "net/http_client.hpp"
#include "support/fake_http_server.hpp"
#include "support/temp_dir.hpp"

namespace hourloom::test {
namespace {
namespace net = server::net;

// Points OpenSSL's default trust store at one certificate for the life of the object.
class TrustOnly {
 public:
  explicit TrustOnly(const std::string& certificate_pem) {
    std::ofstream(dir_.path() / "ca.pem") << certificate_pem;
    std::filesystem::create_directory(dir_.path() / "certs");
    setenv("SSL_CERT_FILE", (dir_.path() / "ca.pem").c_str(), 1);
    setenv("SSL_CERT_DIR", (dir_.path() / "certs").c_str(), 1);
  }
  ~TrustOnly() {
    unsetenv("SSL_CERT_FILE");
    unsetenv("SSL_CERT_DIR");
  }

 private:
  TempDir dir_;
};

TEST(OutboundHttp, PostsAFormAndAnswersWhateverStatusCameBack) {
  FakeRequest seen;
  FakeHttpServer server([&](const FakeRequest& request) {
    seen = request;
    return FakeResponse{418, R"({"error":"teapot"})"};
  });
  const net::Form form = {{"code", "4/0A b+c&d=e"}, {"name", "Zoë"}, {"empty", ""}};
  auto answer = net::post_form(server.url("/oauth/token?x=1#ignored"), form);

  EXPECT_EQ(answer.status, 418);
  EXPECT_EQ(answer.body, R"({"error":"teapot"})");
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.target, "/oauth/token?x=1");
  EXPECT_EQ(seen.content_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(parse_form(seen.body), (std::map<std::string, std::string>{
                                       {"code", "4/0A b+c&d=e"}, {"name", "Zoë"}, {"empty", ""}}));
}

TEST(OutboundHttp, HttpsChecksTheCertificateAndTheHostItNames) {
  struct Case {
    const char* name;
    const char* certificate_names;
    const char* host;
    bool trusted;
    bool succeeds;
    const char* sni;
  };
  const Case cases[] = {
      {"address in the certificate", "IP:127.0.0.1", "127.0.0.1", true, true, ""},
      {"name in the certificate, sent as SNI", "DNS:localhost", "localhost", true, true,
       "localhost"},
      {"certificate nobody trusts", "IP:127.0.0.1", "127.0.0.1", false, false, ""},
      {"certificate for another name", "DNS:elsewhere.example", "127.0.0.1", true, false, ""},
      {"certificate for the address, reached by name", "IP:127.0.0.1", "localhost", true, false,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TlsIdentity identity = self_signed_identity(c.certificate_names);
    std::optional<TrustOnly> trust;
    if (c.trusted) trust.emplace(identity.certificate_pem);
    std::string sni = "(no request)";
    FakeHttpServer server(
        [&](const FakeRequest& request) {
          sni = request.server_name;
          return FakeResponse{200, "{}"};
        },
        identity);
    const std::string url =
        std::string("https://") + c.host + ":" + std::to_string(server.port()) + "/token";
    if (c.succeeds) {
      EXPECT_EQ(net::post_form(url, {{"a", "b"}}).status, 200);
      EXPECT_EQ(sni, c.sni);
    } else {
      EXPECT_THROW(net::post_form(url, {{"a", "b"}}), net::HttpError);
      EXPECT_EQ(sni, "(no request)") << "the request must not be sent";
    }
  }
}

TEST(OutboundHttp, FailuresAreErrorsThatNameTheHost) {
  auto message_of = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const net::HttpError& e) {
      return e.what();
    }
    return "(no error)";
  };

  EXPECT_EQ(message_of([] { net::post_form("ftp://127.0.0.1/token", {}); }),
            "only http:// and https:// addresses are supported");
  EXPECT_EQ(message_of([] { net::post_form("http:///token", {}); }), "the address names no host");
  EXPECT_EQ(message_of([] { net::post_form("http://127.0.0.1:99999/", {}); }),
            "the address has an invalid port");
  EXPECT_NE(message_of([&] {
              net::post_form("http://127.0.0.1:" + std::to_string(closed_port()) + "/", {});
            }).find("cannot connect to 127.0.0.1"),
            std::string::npos);

  FakeHttpServer big([](const FakeRequest&) { return FakeResponse{200, std::string(4096, 'x')}; });
  EXPECT_EQ(message_of([&] {
              net::post_form(big.url("/"), {}, {std::chrono::seconds(5), 1024});
            }),
            "no answer from 127.0.0.1: the answer is too large");
  EXPECT_EQ(net::post_form(big.url("/"), {}, {std::chrono::seconds(5), 4096}).body.size(), 4096u);

  FakeHttpServer slow([](const FakeRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return FakeResponse{200, "{}"};
  });
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(message_of([&] {
              net::post_form(slow.url("/"), {}, {std::chrono::milliseconds(300), 1024});
            }),
            "no answer from 127.0.0.1: timed out");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace hourloom::test
