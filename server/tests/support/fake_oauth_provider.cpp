/*
 * Fakes an OAuth token endpoint served by a FakeHttpServer. Tests register codes with issue() and
 * can replace one reply with answer_next(). On the server thread, token() records each form,
 * checks client authentication (a shared secret, or an ES256 JWT when team_id is set), redeems a
 * matching code once and returns an id_token built by make_id_token. Grants, the pending override
 * and the recorded exchanges sit behind one mutex, since the test thread and the server thread
 * both use them.
 */
#include "support/fake_oauth_provider.hpp"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/pem.h>

#include <chrono>
#include <stdexcept>

#include "auth/crypto.hpp"

namespace hourloom::test {
namespace json = boost::json;
using server::auth::base64url_decode;
using server::auth::base64url_encode;

namespace {

// Largest exp minus iat allowed in a client-secret JWT; a longer span is reported as "exp".
constexpr std::int64_t kMaxAppleSecretSeconds = 15'777'000;  // about six months

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Builds a 400 reply whose JSON always has `error` and has `error_description` only when one is
// given; the content type is FakeResponse's JSON default.
FakeResponse oauth_error(const std::string& error, const std::string& description = "") {
  json::object body{{"error", error}};
  if (!description.empty()) body["error_description"] = description;
  return {400, json::serialize(body)};
}

// A missing or non-string value gives "", so the comparisons against setup fail unless the
// expected value is empty too.
std::string text_of(const json::object& object, const char* key) {
  const json::value* v = object.if_contains(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// Base64url-decodes the segment and parses it as JSON; a decode failure, a parse error or a
// non-object all give nullopt.
std::optional<json::object> json_part(std::string_view part) {
  auto bytes = base64url_decode(part);
  if (!bytes) return std::nullopt;
  boost::system::error_code ec;
  auto value = json::parse(*bytes, ec);
  if (ec || !value.is_object()) return std::nullopt;
  return value.as_object();
}

// ES256 as JWS has it: 64 bytes R||S, which OpenSSL wants as DER.
bool es256_valid(EVP_PKEY* key, std::string_view data, std::string_view raw) {
  // Any length but 64 is rejected before parsing; the first 32 bytes are R and the last 32 are S,
  // both big-endian.
  if (raw.size() != 64) return false;
  auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
  std::unique_ptr<ECDSA_SIG, decltype(&ECDSA_SIG_free)> sig(ECDSA_SIG_new(), ECDSA_SIG_free);
  // set0 gives both BIGNUMs to `sig`, so they are freed with it.
  ECDSA_SIG_set0(sig.get(), BN_bin2bn(bytes, 32, nullptr), BN_bin2bn(bytes + 32, 32, nullptr));
  unsigned char* der = nullptr;
  // Given a pointer to null, i2d allocates the DER buffer, which OPENSSL_free releases below.
  int der_length = i2d_ECDSA_SIG(sig.get(), &der);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool ok = der_length > 0 &&
            EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
            EVP_DigestVerify(ctx.get(), der, static_cast<std::size_t>(der_length),
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  OPENSSL_free(der);
  return ok;
}

}  // namespace

// The header and signature are fixed, so tokens differ only in their claims.
std::string make_id_token(const json::object& claims) {
  return base64url_encode(R"({"alg":"RS256","kid":"fake"})") + "." +
         base64url_encode(json::serialize(claims)) + "." + base64url_encode("not checked");
}

FakeOAuthProvider::FakeOAuthProvider(ProviderSetup setup) : setup_(std::move(setup)) {
  // A key pair exists only in team_id mode; the signature checks and private_key_pem() use it.
  if (!setup_.team_id.empty()) {
    key_.reset(EVP_EC_gen("P-256"));
    if (!key_) throw std::runtime_error("key generation failed");
  }
  // Built last, once the key exists. The lambda captures `this`, so requests run token() on the
  // server thread.
  server_ = std::make_unique<FakeHttpServer>(
      [this](const FakeRequest& request) { return token(request); });
}

FakeOAuthProvider::~FakeOAuthProvider() = default;

// Writes the generated key as unencrypted PEM (no cipher, no passphrase) for the server under test
// to sign with.
std::string FakeOAuthProvider::private_key_pem() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

void FakeOAuthProvider::issue(const std::string& code, const std::string& redirect_uri,
                              json::object claims, std::optional<std::string> code_verifier) {
  // Defaults fill only claims the test left out: iss from setup, aud as the client id and exp one
  // hour ahead. A test can set exp in the past to get an expired token.
  if (!claims.contains("iss")) claims["iss"] = setup_.issuer;
  if (!claims.contains("aud")) claims["aud"] = setup_.client_id;
  if (!claims.contains("exp")) claims["exp"] = now_seconds() + 3600;
  std::lock_guard lock(mutex_);
  // Issuing the same code again replaces the earlier grant.
  grants_[code] = Grant{redirect_uri, std::move(claims), std::move(code_verifier)};
}

void FakeOAuthProvider::answer_next(FakeResponse response) {
  std::lock_guard lock(mutex_);
  // Only one override is held, so a second call before any exchange replaces the first.
  next_answer_ = std::move(response);
}

// Returns a copy made under the lock, in arrival order, including forms that got errors or the
// override.
std::vector<FakeOAuthProvider::Form> FakeOAuthProvider::exchanges() const {
  std::lock_guard lock(mutex_);
  return exchanges_;
}

// Returns "" when the JWT passes, or else the name of the first failing part. The checks run in
// order: shape, decoding, alg, kid, signature, then the iss, sub, aud, iat and exp claims.
std::string FakeOAuthProvider::client_secret_problem(const std::string& jwt) const {
  auto first = jwt.find('.');
  // With no first dot this search also fails, so both are npos; with a single dot only the second
  // is.
  auto second = jwt.find('.', first == std::string::npos ? 0 : first + 1);
  if (first == std::string::npos || second == std::string::npos) return "not a JWT";
  auto header = json_part(std::string_view(jwt).substr(0, first));
  auto claims = json_part(std::string_view(jwt).substr(first + 1, second - first - 1));
  auto signature = base64url_decode(std::string_view(jwt).substr(second + 1));
  if (!header || !claims || !signature) return "undecodable JWT";
  if (text_of(*header, "alg") != "ES256") return "alg";
  if (text_of(*header, "kid") != setup_.key_id) return "kid";
  // The signed input is header.claims, everything before the second dot.
  if (!es256_valid(key_.get(), std::string_view(jwt).substr(0, second), *signature)) {
    return "signature";
  }
  const std::int64_t now = now_seconds();
  auto number = [&](const char* key) {
    const json::value* v = claims->if_contains(key);
    // A missing or non-integer claim counts as -1, which fails both the iat and exp checks.
    return v && v->is_int64() ? v->as_int64() : -1;
  };
  if (text_of(*claims, "iss") != setup_.team_id) return "iss";
  if (text_of(*claims, "sub") != setup_.client_id) return "sub";
  if (text_of(*claims, "aud") != "https://appleid.apple.com") return "aud";
  // Allows iat up to 5 seconds ahead: with now = 1000, an iat of 1005 passes and 1006 fails.
  if (number("iat") < 0 || number("iat") > now + 5) return "iat";
  // exp must be after now and within the six-month span: with iat = 1000, an exp of 1000 +
  // 15,777,001 fails.
  if (number("exp") <= now || number("exp") - number("iat") > kMaxAppleSecretSeconds) return "exp";
  return "";
}

std::string FakeOAuthProvider::client_problem(const Form& form) const {
  auto field = [&](const char* key) {
    auto it = form.find(key);
    return it == form.end() ? std::string() : it->second;
  };
  // The client_id is checked first in both modes; a missing field compares as "".
  if (field("client_id") != setup_.client_id) return "unknown client_id";
  if (setup_.team_id.empty()) {
    // Without team_id, the secret is compared as an exact string.
    return field("client_secret") == setup_.client_secret ? "" : "wrong client_secret";
  }
  std::string problem = client_secret_problem(field("client_secret"));
  return problem.empty() ? "" : "client_secret JWT: bad " + problem;
}

FakeResponse FakeOAuthProvider::token(const FakeRequest& request) {
  std::lock_guard lock(mutex_);
  // The lock is held for the whole request, so issue() or answer_next() on the test thread cannot
  // interleave with a redemption.
  if (request.method != "POST" || request.target != "/token") return {404, "{}"};
  if (request.content_type != "application/x-www-form-urlencoded") {
    return oauth_error("invalid_request", "Expected a form body.");
  }
  Form form = parse_form(request.body);
  // Every form is recorded before any check, including forms answered by the override.
  exchanges_.push_back(form);
  // The override is used once and skips all validation.
  if (next_answer_) {
    FakeResponse answer = std::move(*next_answer_);
    next_answer_.reset();
    return answer;
  }
  // `form` is a local copy, so operator[] adding missing keys does not change what was recorded.
  if (form["grant_type"] != "authorization_code") return oauth_error("unsupported_grant_type");
  if (auto problem = client_problem(form); !problem.empty()) {
    return oauth_error("invalid_client", problem);
  }
  auto grant = grants_.find(form["code"]);
  // Apple names no reason; Google does.
  if (grant == grants_.end()) {
    return setup_.team_id.empty() ? oauth_error("invalid_grant", "Malformed auth code.")
                                  : oauth_error("invalid_grant");
  }
  if (form["redirect_uri"] != grant->second.redirect_uri) {
    return oauth_error("redirect_uri_mismatch", "Bad Request");
  }
  const auto& expected = grant->second.code_verifier;
  auto verifier = form.find("code_verifier");
  // A verifier is needed only when issue() was given one; sending a verifier for a grant that has
  // none also fails.
  if (expected && verifier == form.end()) {
    return oauth_error("invalid_grant", "Missing code verifier.");
  }
  if (verifier != form.end() && (!expected || verifier->second != *expected)) {
    return oauth_error("invalid_grant", "Invalid code verifier.");
  }
  json::object answer{{"access_token", "fake-access"},
                      {"token_type", "Bearer"},
                      {"expires_in", 3599},
                      {"id_token", make_id_token(grant->second.claims)}};
  // Only a successful exchange removes the grant, so after a failed attempt, such as a wrong
  // redirect_uri, the code can still be redeemed.
  grants_.erase(grant);  // codes are single use
  return {200, json::serialize(answer)};
}

}  // namespace hourloom::test
