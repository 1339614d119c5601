#pragma once

#include <string>

#include "hourloom/server/config.hpp"

namespace hourloom::server::api {

// With a verification secret configured, asks the verification service whether `token` came
// from a human; refuses with 400 on `turnstile_token`, or 502 when the service cannot answer.
// Without a secret there is nothing to ask.
void check_human_verification(const Config& config, const std::string& token);

}  // namespace hourloom::server::api
