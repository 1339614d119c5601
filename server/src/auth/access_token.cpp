/*
 * Issues and checks HS256 access tokens in JWT form. sign serialises the claims, joins the fixed
 * header and the claims as base64url segments and appends the base64url HMAC of that text. verify
 * undoes this in a strict order: exactly three segments, an "HS256" header, a constant-time
 * signature match, and only then parsing the claims and checking type and expiry. The key is fixed
 * when the signer is built; neither method changes state.
 */
#include "auth/access_token.hpp"

#include <boost/json.hpp>
#include <charconv>

#include "auth/crypto.hpp"

namespace hourloom::server::auth {
namespace json = boost::json;

namespace {

const std::string& header_segment() {
  // Built once and shared by every token, since the header never varies.
  static const std::string segment = base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
  return segment;
}

std::optional<json::object> decode_object(std::string_view segment) {
  auto bytes = base64url_decode(segment);
  if (!bytes) return std::nullopt;
  boost::system::error_code ec;
  json::value value = json::parse(*bytes, ec);
  if (ec || !value.is_object()) return std::nullopt;
  // Only a JSON object is accepted; arrays, scalars and bad base64url give nullopt.
  return std::move(value.as_object());
}

// A claim is accepted as a JSON integer, as an unsigned integer that fits in int64, or as a
// decimal string that parses completely (sign writes "sub" that way). "12x", "" and out-of-range
// values give nullopt.
std::optional<std::int64_t> integer_claim(const json::object& claims, std::string_view key) {
  const json::value* v = claims.if_contains(key);
  if (!v) return std::nullopt;
  if (v->is_int64()) return v->as_int64();
  if (v->is_uint64() && v->as_uint64() <= INT64_MAX)
    return static_cast<std::int64_t>(v->as_uint64());
  if (v->is_string()) {
    std::string_view s = v->as_string();
    std::int64_t out = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
  }
  return std::nullopt;
}

}  // namespace

AccessTokenSigner::AccessTokenSigner(std::string key) : key_(std::move(key)) {}

std::string AccessTokenSigner::sign(std::int64_t user_id, std::int64_t session_id,
                                    std::int64_t now_seconds) const {
  json::object claims;
  // Written as a string and read back by integer_claim's string path.
  claims["sub"] = std::to_string(user_id);
  claims["sid"] = session_id;
  claims["type"] = "access";
  claims["iat"] = now_seconds;
  // Example: issued at 1,000 s, the token expires at 1,900 s.
  claims["exp"] = now_seconds + kLifetimeSeconds;
  std::string signing_input = header_segment() + "." + base64url_encode(json::serialize(claims));
  return signing_input + "." + base64url_encode(hmac_sha256(key_, signing_input));
}

std::optional<AccessClaims> AccessTokenSigner::verify(std::string_view token,
                                                      std::int64_t now_seconds,
                                                      ExpiryCheck expiry) const {
  auto first = token.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  auto second = token.find('.', first + 1);
  // Rejects tokens with fewer or more than two dots.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  auto header = decode_object(token.substr(0, first));
  if (!header) return std::nullopt;
  const json::value* alg = header->if_contains("alg");
  if (!alg || !alg->is_string() || alg->as_string() != "HS256") return std::nullopt;

  auto signature = base64url_decode(token.substr(second + 1));
  std::string_view signing_input = token.substr(0, second);
  // The signature covers the raw header and claims text, so a forged claim fails here before any
  // claim is read. A wrong length fails as well.
  if (!signature || !constant_time_equal(*signature, hmac_sha256(key_, signing_input))) {
    return std::nullopt;
  }

  auto claims = decode_object(token.substr(first + 1, second - first - 1));
  if (!claims) return std::nullopt;
  const json::value* type = claims->if_contains("type");
  if (!type || !type->is_string() || type->as_string() != "access") return std::nullopt;
  auto sub = integer_claim(*claims, "sub");
  auto sid = integer_claim(*claims, "sid");
  auto iat = integer_claim(*claims, "iat");
  auto exp = integer_claim(*claims, "exp");
  // iat may be missing and then reads as 0; sub, sid and exp are required.
  if (!sub || !sid || !exp) return std::nullopt;
  // exp is exclusive: with exp 1,900, a check at now 1,900 fails. kIgnore skips only this test.
  if (expiry == ExpiryCheck::kEnforce && *exp <= now_seconds) return std::nullopt;
  return AccessClaims{*sub, *sid, iat.value_or(0), *exp};
}

}  // namespace hourloom::server::auth
