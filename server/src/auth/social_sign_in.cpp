/*
 * Turns an OAuth authorization code into a checked identity. exchange_code posts the code with the
 * provider's client credentials to its token endpoint, reads the JSON answer and hands its ID
 * token to read_id_token. read_id_token decodes the middle JWT segment, checks issuer, audience
 * and expiry, then copies out subject, email, the verification flag and name. Failures leave
 * through unreadable or refused, which log and throw SocialSignInError as kUnavailable or
 * kRefused. apple_client_secret separately builds the signed JWT used as a client secret.
 */
#include "auth/social_sign_in.hpp"

#include <algorithm>
#include <boost/json.hpp>

#include "auth/crypto.hpp"
#include "auth/es256.hpp"
#include "net/http_client.hpp"
#include "util/log.hpp"

namespace hourloom::server::auth {
namespace json = boost::json;
using Kind = SocialSignInError::Kind;

namespace {

// Ten minutes: the secret's exp is its iat plus 600 seconds.
constexpr std::int64_t kAppleSecretLifetimeSeconds = 10 * 60;
constexpr std::string_view kAppleAudience = "https://appleid.apple.com";

// Missing keys and non-string values both give an empty string, so callers test for emptiness
// rather than presence.
std::string text_of(const json::object& object, std::string_view key) {
  const json::value* v = object.if_contains(key);
  return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// The log gets the technical reason, while the user sees only a generic retry message.
[[noreturn]] void unreadable(const SocialProvider& provider, std::string_view why) {
  util::log_error(provider.name + " sign-in: " + std::string(why));
  throw SocialSignInError(Kind::kUnavailable, provider.display_name +
                                                  " sent an answer that could not be read. "
                                                  "Please try again.");
}

// Unlike unreadable, the reason becomes part of the thrown message that is shown to the user.
[[noreturn]] void refused(const SocialProvider& provider, std::string_view why) {
  std::string message = "The " + provider.display_name + " sign-in was refused: ";
  message += why;
  util::log_info(provider.name + " sign-in refused: " + std::string(why));
  throw SocialSignInError(Kind::kRefused, message);
}

// The aud claim may be one string or an array. Any string element equal to client_id passes, and
// any other JSON type fails.
bool audience_holds(const json::value& aud, const std::string& client_id) {
  if (aud.is_string()) return aud.as_string() == client_id;
  if (!aud.is_array()) return false;
  const auto& list = aud.as_array();
  return std::any_of(list.begin(), list.end(), [&](const json::value& v) {
    return v.is_string() && v.as_string() == client_id;
  });
}

// exp may arrive as a signed, unsigned or floating JSON number. Each becomes a double for the
// comparison, and any other type counts as absent.
std::optional<double> number_of(const json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_int64()) return static_cast<double>(v->as_int64());
  if (v->is_uint64()) return static_cast<double>(v->as_uint64());
  if (v->is_double()) return v->as_double();
  return std::nullopt;
}

// Google sends a boolean; Apple the text "true" or "false".
bool flag_of(const json::value* v) {
  // Only a boolean true or the exact text "true" count: "TRUE", 1 or a missing claim all give
  // false.
  if (!v) return false;
  if (v->is_bool()) return v->as_bool();
  return v->is_string() && v->as_string() == "true";
}

}  // namespace

SocialIdentity read_id_token(const SocialProvider& provider, std::string_view token,
                             std::int64_t now_seconds) {
  // A JWT has exactly two dots. For "h.p.s", first is 1, second is 3 and no dot follows. "h.p"
  // leaves second at npos and "h.p.s.x" has a third dot, so both are unreadable.
  auto first = token.find('.');
  auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    unreadable(provider, "the ID token is not a JWT");
  }
  // Only the payload between the two dots is decoded; the header and signature segments are never
  // read.
  auto payload = base64url_decode(token.substr(first + 1, second - first - 1));
  boost::system::error_code ec;
  // A failed decode skips parsing, and the null value then fails the is_object test below.
  json::value parsed = payload ? json::parse(*payload, ec) : json::value();
  if (!payload || ec || !parsed.is_object()) unreadable(provider, "the ID token has no claims");
  const json::object& claims = parsed.as_object();

  const std::string issuer = text_of(claims, "iss");
  if (std::find(provider.issuers.begin(), provider.issuers.end(), issuer) ==
      provider.issuers.end()) {
    refused(provider, "the identity token comes from an unexpected issuer.");
  }
  const json::value* aud = claims.if_contains("aud");
  if (!aud || !audience_holds(*aud, provider.client_id)) {
    refused(provider, "the identity token was issued for another app.");
  }
  // An exp equal to now already counts as expired: exp 1000 with now 1000 is refused.
  auto expiry = number_of(claims.if_contains("exp"));
  if (!expiry || *expiry <= static_cast<double>(now_seconds)) {
    refused(provider, "the identity token has expired.");
  }
  SocialIdentity identity;
  identity.subject = text_of(claims, "sub");
  // An empty subject is reported as unreadable, not refused.
  if (identity.subject.empty()) unreadable(provider, "the ID token names no subject");
  identity.email = text_of(claims, "email");
  identity.email_verified = flag_of(claims.if_contains("email_verified"));
  identity.name = text_of(claims, "name");
  return identity;
}

SocialIdentity exchange_code(const SocialProvider& provider, const CodeGrant& grant,
                             std::int64_t now_seconds) {
  net::Form form = {{"grant_type", "authorization_code"},
                    {"code", grant.code},
                    {"redirect_uri", grant.redirect_uri},
                    {"client_id", provider.client_id},
                    {"client_secret", provider.client_secret}};
  // The verifier is added to the form only when the grant carries one.
  if (grant.code_verifier) form.emplace_back("code_verifier", *grant.code_verifier);

  net::HttpAnswer answer;
  // Transport failures become kUnavailable. An HTTP error status is handled below, from the answer
  // itself.
  try {
    answer = net::post_form(provider.token_url, form);
  } catch (const net::HttpError& e) {
    util::log_error(provider.name + " token endpoint: " + e.what());
    throw SocialSignInError(Kind::kUnavailable,
                            provider.display_name + " could not be reached. Please try again.");
  }

  boost::system::error_code ec;
  // The body is parsed before the status check, so an error answer's JSON reason can still be
  // used.
  json::value parsed = json::parse(answer.body, ec);
  const json::object* body = !ec && parsed.is_object() ? &parsed.as_object() : nullptr;
  if (answer.status < 200 || answer.status > 299) {
    // error_description is preferred, then error. An error status with neither, or with a body
    // that is not a JSON object, is reported as unreadable rather than refused.
    std::string reason = body ? text_of(*body, "error_description") : std::string();
    if (reason.empty() && body) reason = text_of(*body, "error");
    if (reason.empty()) {
      unreadable(provider, "the token endpoint answered HTTP " + std::to_string(answer.status));
    }
    util::log_info(provider.name + " refused the authorization code: " + reason);
    throw SocialSignInError(Kind::kRefused, reason);
  }
  if (!body) unreadable(provider, "the token endpoint's answer is not a JSON object");
  std::string id_token = text_of(*body, "id_token");
  if (id_token.empty()) unreadable(provider, "the token endpoint's answer has no ID token");
  // The same now_seconds is passed on, so the expiry check uses the caller's clock.
  return read_id_token(provider, id_token, now_seconds);
}

std::string apple_client_secret(const AppleKey& key, const std::string& client_id,
                                std::int64_t now_seconds) {
  json::object header{{"alg", "ES256"}, {"kid", key.key_id}};
  json::object claims{{"iss", key.team_id},
                      {"iat", now_seconds},
                      {"exp", now_seconds + kAppleSecretLifetimeSeconds},
                      {"aud", kAppleAudience},
                      {"sub", client_id}};
  // The signing input is the two encoded segments joined by a dot. The signature is computed
  // before the second dot is appended, so it covers exactly that text.
  std::string input = base64url_encode(json::serialize(header));
  input += '.';
  input += base64url_encode(json::serialize(claims));
  std::string signature = base64url_encode(es256_sign(key.private_key_pem, input));
  input += '.';
  input += signature;
  return input;
}

}  // namespace hourloom::server::auth
