#pragma once

#include <openssl/evp.h>

#include <boost/json.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_http_server.hpp"

namespace hourloom::test {

// Who the provider is and how its one client proves itself: a shared `client_secret`
// (Google's way), or, with a `team_id`, an ES256 JWT signed with a key pair generated here
// (Apple's way).
struct ProviderSetup {
  std::string issuer;
  std::string client_id;
  std::string client_secret;
  std::string team_id;
  std::string key_id;
};

// An OAuth token endpoint on loopback. It hands out ID tokens for the codes a test issued,
// after checking the exchange the way the real provider does, and answers OAuth errors
// (`error`, `error_description`) otherwise.
class FakeOAuthProvider {
 public:
  using Form = std::map<std::string, std::string>;

  explicit FakeOAuthProvider(ProviderSetup setup);
  ~FakeOAuthProvider();

  std::string token_url() const { return server_->url("/token"); }
  // The private half of the client's signing key, PEM, for the server's settings.
  std::string private_key_pem() const;

  // Exchanging `code` with this redirect address (and verifier, when given) yields an ID
  // token with `claims`; `iss`, `aud` and `exp` are filled in unless the test set them.
  void issue(const std::string& code, const std::string& redirect_uri, boost::json::object claims,
             std::optional<std::string> code_verifier = std::nullopt);
  // The next exchange gets this answer instead, whatever it asked.
  void answer_next(FakeResponse response);
  std::vector<Form> exchanges() const;

 private:
  struct Grant {
    std::string redirect_uri;
    boost::json::object claims;
    std::optional<std::string> code_verifier;
  };

  FakeResponse token(const FakeRequest& request);
  std::string client_problem(const Form& form) const;
  std::string client_secret_problem(const std::string& jwt) const;

  ProviderSetup setup_;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, EVP_PKEY_free};
  mutable std::mutex mutex_;
  std::map<std::string, Grant> grants_;
  std::optional<FakeResponse> next_answer_;
  std::vector<Form> exchanges_;
  std::unique_ptr<FakeHttpServer> server_;  // last: it stops before the state it reads goes
};

// An unsigned-looking ID token (header.claims.signature) carrying `claims`.
std::string make_id_token(const boost::json::object& claims);

}  // namespace hourloom::test
