/*
 * Serves the Google and Apple sign-in endpoints. Each one builds its provider settings from the
 * config, validates the request body and exchanges the authorization code with the provider. It
 * then finds or creates the linked account and user and opens a session, all in one write
 * transaction. read_request handles the shared fields, exchange maps provider errors, and sign_in
 * does the database work. Revoked sessions are reported to the app only after that transaction
 * returns.
 */
#include "api/fields.hpp"
#include "api/routes.hpp"
#include "api/sessions.hpp"
#include "auth/es256.hpp"
#include "auth/social_sign_in.hpp"
#include "db/sample_data.hpp"
#include "db/sessions.hpp"
#include "db/social_accounts.hpp"
#include "db/users.hpp"
#include "domain/text_rules.hpp"
#include "domain/time.hpp"
#include "http/api_error.hpp"
#include "util/log.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::ApiError;
using http::Reply;
using http::RequestContext;
using http::Status;

namespace {

struct SignInRequest {
  auth::CodeGrant grant;
  std::string timezone;
  std::string registration_source;
};

// Returned rather than thrown, so callers write `throw not_configured(...)`.
ApiError not_configured(const std::string& display_name) {
  return ApiError::detail(Status::bad_request,
                          display_name + " sign-in is not configured on this server.");
}

// The fields both providers share. A bare ID token (`token_key`) is refused: without the
// provider's signing keys nothing proves it was not made up by the caller.
SignInRequest read_request(Fields& fields, std::string_view token_key,
                           const std::string& display_name) {
  auto code = fields.text("authorization_code");
  // Checked first, so a client that sends only an ID token gets this explanation instead of a bare
  // required-field error. A null token does not trigger it.
  if ((!code || code->empty()) && fields.raw(token_key) && !fields.is_null(token_key)) {
    throw ApiError::detail(Status::bad_request,
                           "This server accepts " + display_name +
                               " sign-in only with an authorization code; an identity token "
                               "sent by the app cannot be verified here.");
  }
  // Problems are only recorded in `fields` here; the caller's fields.check() reports them, so the
  // values below may be empty placeholders until then.
  if (!code) {
    fields.required_text("authorization_code");
  } else if (code->empty()) {
    fields.error("authorization_code", "This field may not be blank.");
  }
  auto redirect_uri = fields.required_text("redirect_uri");
  auto verifier = fields.text("code_verifier");
  auto timezone = fields.text("timezone");
  auto source = fields.text("registration_source");

  SignInRequest request;
  request.grant = {code.value_or(""), redirect_uri.value_or(""), verifier};
  // An unknown or absent zone name falls back to UTC instead of failing the sign-in.
  request.timezone = timezone && domain::find_zone(*timezone) ? *timezone : "UTC";
  // At most the first 32 characters are kept.
  request.registration_source = source.value_or("").substr(0, 32);
  return request;
}

auth::SocialIdentity exchange(const auth::SocialProvider& provider, const auth::CodeGrant& grant) {
  try {
    return auth::exchange_code(provider, grant, domain::now_ms() / 1000);
  } catch (const auth::SocialSignInError& e) {
    // A refusal by the provider is the caller's problem and becomes a 400; any other failure is a
    // 502.
    throw ApiError::detail(e.kind() == auth::SocialSignInError::Kind::kRefused
                               ? Status::bad_request
                               : Status::bad_gateway,
                           e.what());
  }
}

// The user a provider's identity signs in: the one already linked to it, else the account with
// the same verified address, else a new one. Runs inside the write transaction.
std::int64_t user_for_identity(App& app, db::Connection& conn, const auth::SocialIdentity& identity,
                               const SignInRequest& request, std::int64_t now,
                               std::vector<std::int64_t>& revoked_sessions) {
  db::Users users(conn);
  // The lookup uses the domain::email_key form of the provider's address.
  auto existing = users.find_by_email(domain::email_key(identity.email));
  if (existing) {
    // If the provider did not verify the address, linking would hand an existing account to
    // whoever holds that provider identity.
    if (!identity.email_verified) {
      throw ApiError::detail(Status::bad_request,
                             "An account with this e-mail address already exists. Sign in with "
                             "your e-mail and password.");
    }
    if (!existing->is_email_verified) {
      // Nobody proved this address at sign-up; the provider just did. A password (and sessions)
      // set up by whoever typed it must not keep access to the owner's account.
      users.clear_password(existing->id);
      users.set_email_verified(existing->id);
      // The revoked ids leave through the out parameter, so sign_in can close their live
      // connections after the commit.
      revoked_sessions = db::Sessions(conn).revoke_all(existing->id, now);
    }
    return existing->id;
  }
  // A new user has no password and counts as verified only if the provider verified a non-empty
  // address.
  db::NewUser user{identity.email, std::nullopt, identity.email_verified && !identity.email.empty(),
                   request.timezone, request.registration_source};
  std::int64_t id = users.create(user, now);
  if (app.config.sample_data) {
    db::create_sample_data(conn, id, domain::find_zone(request.timezone), now);
  }
  return id;
}

Reply sign_in(App& app, const auth::SocialProvider& provider, const SignInRequest& request,
              const auth::SocialIdentity& identity) {
  const std::int64_t now = domain::now_ms();
  std::vector<std::int64_t> revoked_sessions;
  auto result = app.db.write([&](db::Connection& conn) {
    db::SocialAccounts accounts(conn);
    // An identity that is already linked wins over any e-mail match, and its stored e-mail and
    // name are refreshed from this sign-in.
    auto account = accounts.find(provider.name, identity.subject);
    if (account) {
      accounts.refresh(*account, identity.email, identity.name);
    } else {
      std::int64_t user_id = user_for_identity(app, conn, identity, request, now, revoked_sessions);
      account = accounts.create(user_id, provider.name, identity.subject, identity.email,
                                identity.name, now);
    }
    // value() throws if no user row exists for the account.
    auto user = db::Users(conn).find(account->user_id).value();
    json::object body = auth_result(open_session(app, conn, user.id, now), user);
    body["social_account"] = json::object{
        {"provider", provider.name}, {"name", account->name}, {"email", account->email}};
    return body;
  });
  // Runs only after write has returned, so connections close only for revocations that were
  // committed.
  if (!revoked_sessions.empty() && app.on_sessions_revoked) {
    app.on_sessions_revoked(revoked_sessions);
  }
  return Reply::json(std::move(result));
}

Reply google_login(App& app, RequestContext& ctx) {
  const Config& config = app.config;
  auth::SocialProvider google{"google",
                              "Google",
                              config.google_client_id,
                              config.google_client_secret,
                              config.google_token_url,
                              {"https://accounts.google.com", "accounts.google.com"}};
  // Google needs both the client id and the secret before any request is read.
  if (google.client_id.empty() || google.client_secret.empty()) {
    throw not_configured(google.display_name);
  }
  Fields fields(ctx.body());
  SignInRequest request = read_request(fields, "id_token", google.display_name);
  // Checked before the exchange, so a malformed request never reaches the provider.
  fields.check();
  auto identity = exchange(google, request.grant);
  return sign_in(app, google, request, identity);
}

Reply apple_login(App& app, RequestContext& ctx) {
  const Config& config = app.config;
  auth::SocialProvider apple{"apple",
                             "Apple",
                             config.apple_client_id,
                             "",
                             config.apple_token_url,
                             {"https://appleid.apple.com"}};
  const auth::AppleKey key{config.apple_team_id, config.apple_key_id, config.apple_private_key};
  if (apple.client_id.empty() || key.team_id.empty() || key.key_id.empty() ||
      key.private_key_pem.empty()) {
    throw not_configured(apple.display_name);
  }
  Fields fields(ctx.body());
  SignInRequest request = read_request(fields, "identity_token", apple.display_name);
  auto client_id = fields.text("client_id");
  // An absent client_id is accepted, but a given one must be this server's.
  if (client_id && *client_id != apple.client_id) {
    fields.error("client_id", "This is not the Apple service id of this server.");
  }
  // Apple gives the name only to the app, only on the first sign-in.
  auto first_name = fields.text("first_name");
  auto last_name = fields.text("last_name");
  fields.check();

  try {
    // The client secret is built from the configured key and the current time on every request. An
    // unusable key is a server setup problem, hence the 500.
    apple.client_secret = auth::apple_client_secret(key, apple.client_id, domain::now_ms() / 1000);
  } catch (const auth::KeyError& e) {
    util::log_error(std::string("apple sign-in: the private key setting is unusable: ") + e.what());
    throw ApiError::detail(Status::internal_server_error,
                           "Apple sign-in is not set up correctly on this server.");
  }
  auto identity = exchange(apple, request.grant);
  // The name comes only from the app's fields: first and last name are joined by a space and
  // passed through domain::trim. With only first_name "Ada", the text before trimming is "Ada ".
  identity.name = domain::trim(first_name.value_or("") + " " + last_name.value_or(""));
  return sign_in(app, apple, request, identity);
}

}  // namespace

void add_social_routes(http::Router& router, App& app) {
  // The code exchange waits on the provider: the outbound lane, not the writer.
  const http::RouteOptions outbound{http::Lane::kOutbound};
  router.add(http::Verb::post, "/api/auth/google/", http::Access::kPublic,
             with_app(app, google_login), outbound);
  router.add(http::Verb::post, "/api/auth/apple/", http::Access::kPublic,
             with_app(app, apple_login), outbound);
}

}  // namespace hourloom::server::api
