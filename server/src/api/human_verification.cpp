/*
 * Checks a sign-up's human-verification token by posting it as a form, with the configured secret,
 * to the verification service and then reading the JSON verdict. Transport failures and 5xx
 * answers become a logged 502. Any other answer without a true "success" becomes a 400 on the
 * token field.
 */
#include "api/human_verification.hpp"

#include <boost/json.hpp>

#include "http/api_error.hpp"
#include "net/http_client.hpp"
#include "util/log.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::ApiError;
using http::Status;

namespace {

// Operators get the cause in the log, while the caller only gets a generic retry message. Because
// this is noreturn, the catch below cannot fall through to the checks with no answer.
[[noreturn]] void unavailable(std::string_view why) {
  util::log_error("verification service: " + std::string(why));
  throw ApiError::detail(Status::bad_gateway,
                         "The verification service could not be reached. Please try again.");
}

}  // namespace

void check_human_verification(const Config& config, const std::string& token) {
  if (config.verification_secret.empty()) return;
  net::HttpAnswer answer;
  try {
    answer = net::post_form(config.verification_url,
                            {{"secret", config.verification_secret}, {"response", token}});
  } catch (const net::HttpError& e) {
    unavailable(e.what());
  }
  // A failing service is not the user's fault; only a real verdict refuses the sign-up.
  if (answer.status >= 500) unavailable("HTTP " + std::to_string(answer.status));

  boost::system::error_code ec;
  // A body that is not JSON, or not an object, leaves both lookups null, so it counts as refused.
  // The log then shows the HTTP status instead of error codes.
  json::value verdict = json::parse(answer.body, ec);
  const json::value* success =
      !ec && verdict.is_object() ? verdict.as_object().if_contains("success") : nullptr;
  if (success && success->is_bool() && success->as_bool()) return;
  const json::value* codes =
      !ec && verdict.is_object() ? verdict.as_object().if_contains("error-codes") : nullptr;
  util::log_info("sign-up verification refused: " +
                 (codes ? json::serialize(*codes) : "HTTP " + std::to_string(answer.status)));
  throw ApiError::field("turnstile_token", "Verification failed. Please try again.");
}

}  // namespace hourloom::server::api
