#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <string>

#include "app.hpp"
#include "db/connection.hpp"
#include "db/users.hpp"

namespace hourloom::server::api {

constexpr std::int64_t kRefreshLifetimeMs = 30LL * 24 * 60 * 60 * 1000;
// A refresh token that was rotated away still works this long (lost answers, second tabs).
constexpr std::int64_t kRotationGraceMs = 120 * 1000;

struct TokenPair {
  std::string access;
  std::string refresh;
};

// Starts a session for the user inside the caller's write transaction.
TokenPair open_session(App& app, db::Connection& conn, std::int64_t user_id, std::int64_t now);
// A new refresh token for an existing session (and its access token).
TokenPair renew_session(App& app, db::Connection& conn, std::int64_t user_id,
                        std::int64_t session_id, std::int64_t now);
std::string refresh_token_hash(std::string_view token);
boost::json::object token_pair_json(const TokenPair& tokens);
// The answer of every sign-in: {"tokens": ..., "user": ...}.
boost::json::object auth_result(const TokenPair& tokens, const db::UserRow& user);

}  // namespace hourloom::server::api
