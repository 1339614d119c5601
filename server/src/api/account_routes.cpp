/*
 * Public and signed-in routes cover the account life cycle: sign-up, log-in, token refresh,
 * log-out, profile, password change, e-mail verification and password reset. Each handler reads
 * its body through Fields and throws any gathered errors with check() before touching the
 * database. It then works inside app.db.read or app.db.write. Log-in and password change count
 * attempts in app.login_failures and reset the count only on success. Link requests are
 * rate-limited per address, and mail and session-revocation callbacks run only after the write
 * returns.
 */
#include <cmath>

#include "api/fields.hpp"
#include "api/human_verification.hpp"
#include "api/records.hpp"
#include "api/routes.hpp"
#include "api/sessions.hpp"
#include "auth/crypto.hpp"
#include "auth/passwords.hpp"
#include "db/mail_tokens.hpp"
#include "db/sample_data.hpp"
#include "db/sessions.hpp"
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

// The error text in check_new_password also says 8 characters, so a change here must change that
// text too.
constexpr std::size_t kMinPasswordLength = 8;
// 48 hours in milliseconds (172,800,000), which matches the verification mail's wording.
constexpr std::int64_t kVerifyLinkMs = 48LL * 60 * 60 * 1000;
// One hour (3,600,000 ms), which matches the reset mail's wording.
constexpr std::int64_t kResetLinkMs = 60LL * 60 * 1000;
// A token is stored and consumed with its purpose, so a verification token is never accepted as a
// reset token.
constexpr const char* kVerifyPurpose = "verify_email";
constexpr const char* kResetPurpose = "reset_password";

// The hash is made once, on first use, from a random value, so no password a caller sends is meant
// to match it.
const std::string& dummy_hash() {
  // Unknown addresses still pay for one hash, so timing does not tell which addresses exist.
  static const std::string hash = auth::hash_password(auth::random_token(16));
  return hash;
}

// "3 minutes": a wait, rounded up to whole minutes.
std::string minutes_to_wait(std::int64_t ms) {
  auto minutes = std::max<std::int64_t>(1, (ms + 59'999) / 60'000);
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// The caller's id came from its token, so a user that no longer exists is reported as an invalid
// token.
db::UserRow load_user(db::Connection& conn, std::int64_t id) {
  auto user = db::Users(conn).find(id);
  if (!user) throw ApiError::detail(Status::unauthorized, "Invalid or expired token.");
  return *user;
}

// Password fields shared by sign-up, reset and change; errors under the given keys.
void check_new_password(Fields& fields, std::string_view key, std::string_view confirm_key,
                        const std::optional<std::string>& password,
                        const std::optional<std::string>& confirmation) {
  if (password && password->size() < kMinPasswordLength) {
    fields.error(key, "This password is too short. It must contain at least 8 characters.");
  }
  if (password && confirmation && *password != *confirmation) {
    fields.error(confirm_key, "Passwords do not match.");
  }
}

// Only the hash of the token is stored, with its expiry time. The raw token is returned to go into
// the mailed link.
std::string issue_mail_token(db::Connection& conn, std::int64_t user_id, const char* purpose,
                             std::int64_t lifetime_ms, std::int64_t now) {
  std::string token = auth::random_token(32);
  db::MailTokens(conn).create(user_id, purpose, refresh_token_hash(token), now + lifetime_ms);
  return token;
}

// The link is the mail origin, the front-end path and the raw token.
auth::MailMessage verification_mail(const App& app, const std::string& to,
                                    const std::string& token) {
  const std::string link = app.mail_origin + "/verify-email/" + token;
  return {to, "Confirm your e-mail address for Hourloom",
          "Welcome to Hourloom!\n\nPlease confirm your e-mail address by opening this link:\n\n" +
              link +
              "\n\nThe link works for 48 hours. If you did not create an account, ignore this "
              "message.\n",
          link};
}

auth::MailMessage reset_mail(const App& app, const std::string& to, const std::string& token) {
  const std::string link = app.mail_origin + "/reset-password/" + token;
  return {to, "Reset your Hourloom password",
          "Someone asked to reset the password of your Hourloom account.\n\nTo choose a new "
          "password, open this link:\n\n" +
              link +
              "\n\nThe link works for one hour. If you did not ask for it, ignore this message; "
              "your password stays as it is.\n",
          link};
}

// The key joins kind and address, e.g. "reset:" plus the address key, so verification and reset
// requests are limited separately. A positive wait means refuse.
void check_mail_rate(App& app, const std::string& kind, const std::string& email_key,
                     std::int64_t now) {
  if (auto wait = app.mail_requests->acquire(kind + ":" + email_key, now); wait > 0) {
    throw ApiError::detail(
        Status::too_many_requests,
        "Too many requests for this address. Try again in " + minutes_to_wait(wait) + ".");
  }
}

// An empty list or an unset callback makes this a no-op.
void revoked(App& app, const std::vector<std::int64_t>& sessions) {
  if (!sessions.empty() && app.on_sessions_revoked) app.on_sessions_revoked(sessions);
}

Reply signup(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto email = fields.required_text("email");
  auto password = fields.required_text("password");
  auto confirmation = fields.required_text("password_confirm");
  auto turnstile = fields.text("turnstile_token");
  auto timezone = fields.text("timezone");
  auto source = fields.text("registration_source");
  if (email && !domain::is_valid_email(domain::trim(*email))) {
    fields.error("email", "Enter a valid email address.");
  }
  check_new_password(fields, "password", "password_confirm", password, confirmation);
  // An empty verification token is refused here even though, without a secret,
  // check_human_verification lets any non-empty one pass.
  if (!turnstile || turnstile->empty()) {
    fields.error("turnstile_token", "Please complete the verification.");
  }
  fields.check();
  // This runs after check(), so the token is present and non-empty, and no outside check is made
  // for a form with errors.
  check_human_verification(app.config, *turnstile);

  // A missing or unknown time zone falls back to UTC.
  std::string zone = timezone && domain::find_zone(*timezone) ? *timezone : "UTC";
  // The hash is computed before the write begins.
  std::string hash = auth::hash_password(*password);
  const std::int64_t now = domain::now_ms();
  auto [result, token] = app.db.write([&](db::Connection& conn) {
    db::Users users(conn);
    // Duplicates are found by the normalised address key, so two spellings with the same key
    // collide.
    if (users.find_by_email(domain::email_key(*email))) {
      throw ApiError::field("email", "A user with this email already exists.");
    }
    // A missing registration source becomes an empty string, and a longer one is cut to 32
    // characters.
    db::NewUser user{*email, hash, false, zone, source.value_or("").substr(0, 32)};
    std::int64_t id = users.create(user, now);
    if (app.config.sample_data) db::create_sample_data(conn, id, domain::find_zone(zone), now);
    auto tokens = open_session(app, conn, id, now);
    std::string verify = issue_mail_token(conn, id, kVerifyPurpose, kVerifyLinkMs, now);
    // The verification token leaves the write so the mail can be built after it.
    return std::pair(auth_result(tokens, load_user(conn, id)), verify);
  });
  // Mail goes out after the commit, on the mail thread; a failure there is logged, never shown
  // as a failed sign-up.
  app.mail.send(verification_mail(app, domain::trim(*email), token));
  return Reply::created(std::move(result));
}

Reply login(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto email = fields.required_text("email");
  auto password = fields.required_text("password");
  fields.check();

  const std::int64_t now = domain::now_ms();
  const std::string key = domain::email_key(*email);
  // The attempt is counted before the password is checked and forgotten only when it was
  // right, so simultaneous guesses cannot all be checked.
  if (auto wait = app.login_failures->acquire(key, now); wait > 0) {
    throw ApiError::detail(
        Status::too_many_requests,
        "Too many failed sign-in attempts. Try again in " + minutes_to_wait(wait) + ".");
  }
  auto user = app.db.read([&](db::Connection& conn) { return db::Users(conn).find_by_email(key); });
  // An unknown address, or an account without a password hash, still runs one verification against
  // the dummy hash; the result is discarded and the log-in fails.
  bool valid = user && user->password_hash
                   ? auth::verify_password(*password, *user->password_hash)
                   : (auth::verify_password(*password, dummy_hash()), false);
  if (!valid) throw ApiError::detail(Status::unauthorized, "Invalid email or password.");
  app.login_failures->reset(key);
  // The user is reloaded inside the write; if it was removed since the read, load_user throws 401.
  auto result = app.db.write([&](db::Connection& conn) {
    auto current = load_user(conn, user->id);
    return auth_result(open_session(app, conn, current.id, now), current);
  });
  return Reply::json(std::move(result));
}

Reply refresh(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto token = fields.required_text("refresh");
  fields.check();

  enum class Outcome { kRenewed, kInvalid, kReused };
  const std::int64_t now = domain::now_ms();
  std::int64_t reused_session = 0;
  TokenPair tokens;
  // A replay outside the grace period revokes the session, and that must be committed before
  // the refusal goes out, so the outcome is returned rather than thrown.
  Outcome outcome = app.db.write([&](db::Connection& conn) {
    db::Sessions sessions(conn);
    auto row = sessions.find_refresh_token(refresh_token_hash(*token), now);
    // A token is invalid if it is unknown, its session has ended, or it has expired.
    if (!row || !row->session_live || row->expires_at <= now) return Outcome::kInvalid;
    // A rotated token is replayable only while it is the session's latest rotated one and
    // within the grace period; any older one means the token chain was copied.
    if (row->rotated_at && (!row->rotated_last || now - *row->rotated_at > kRotationGraceMs)) {
      sessions.revoke(row->session_id, now);
      reused_session = row->session_id;
      return Outcome::kReused;
    }
    // The new pair is issued before the presented token is marked rotated. A second use within the
    // grace period then finds it rotated and still the latest.
    tokens = renew_session(app, conn, row->user_id, row->session_id, now);
    sessions.mark_rotated(row->session_id, row->id, now);
    return Outcome::kRenewed;
  });
  // Both refusals are thrown only after the write returns, so a revocation is kept.
  if (outcome == Outcome::kReused) {
    util::log_info("refresh token reused; session " + std::to_string(reused_session) + " revoked");
    revoked(app, {reused_session});
    throw ApiError::detail(Status::unauthorized,
                           "This sign-in has ended because an old refresh token was used again. "
                           "Please sign in again.");
  }
  if (outcome == Outcome::kInvalid) {
    throw ApiError::detail(Status::unauthorized, "Invalid or expired refresh token.");
  }
  return Reply::json(token_pair_json(tokens));
}

// Only the caller's own session ends.
Reply logout(App& app, RequestContext& ctx) {
  const auto& caller = ctx.caller();
  app.db.write([&](db::Connection& conn) {
    db::Sessions(conn).revoke(caller.session_id, domain::now_ms());
  });
  revoked(app, {caller.session_id});
  return Reply::json(json::object{{"message", "Signed out."}});
}

Reply get_profile(App& app, RequestContext& ctx) {
  auto user =
      app.db.read([&](db::Connection& conn) { return load_user(conn, ctx.caller().user_id); });
  return Reply::json(json::object{{"user", user_json(user)}});
}

Reply update_profile(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto timezone = fields.text("timezone");
  // An explicit null time zone is an error, while an absent one leaves the zone unchanged.
  if (fields.is_null("timezone")) fields.error("timezone", "This field may not be null.");
  if (timezone && !domain::find_zone(*timezone)) {
    fields.error("timezone", "Unknown time zone \"" + *timezone + "\".");
  }
  static constexpr std::string_view kFlags[] = {"use_areas", "onboarding_completed",
                                                "activity_form_tour_completed"};
  std::vector<std::pair<std::string_view, bool>> flags;
  // Only flags present in the body are changed; the others keep their values.
  for (auto key : kFlags) {
    if (auto value = fields.flag(key)) flags.emplace_back(key, *value);
  }
  fields.check();
  auto user = app.db.write([&](db::Connection& conn) {
    db::Users users(conn);
    auto id = load_user(conn, ctx.caller().user_id).id;
    if (timezone) users.set_timezone(id, *timezone);
    for (auto [key, value] : flags) users.set_flag(id, key, value);
    return load_user(conn, id);
  });
  return Reply::json(json::object{{"user", user_json(user)}});
}

Reply complete_onboarding(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto use_areas = fields.flag("use_areas");
  fields.check();
  // Onboarding is always marked complete; use_areas is set only if the body gives it.
  auto user = app.db.write([&](db::Connection& conn) {
    db::Users users(conn);
    auto id = load_user(conn, ctx.caller().user_id).id;
    if (use_areas) users.set_flag(id, "use_areas", *use_areas);
    users.set_flag(id, "onboarding_completed", true);
    return load_user(conn, id);
  });
  return Reply::json(json::object{{"user", user_json(user)}});
}

Reply change_password(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto current = fields.text("current_password");
  auto password = fields.required_text("new_password");
  auto confirmation = fields.required_text("new_password_confirm");
  check_new_password(fields, "new_password", "new_password_confirm", password, confirmation);
  fields.check();

  const std::int64_t now = domain::now_ms();
  const auto& caller = ctx.caller();
  auto user = app.db.read([&](db::Connection& conn) { return load_user(conn, caller.user_id); });
  const bool had_password = user.password_hash.has_value();
  // The current password is required only when the account has one, so an account without a
  // password can create one directly.
  if (had_password) {
    // This count has its own key per user id, apart from the log-in count keyed by address. A
    // wrong current password is counted and never reset.
    const std::string key = "password-change:" + std::to_string(user.id);
    if (!current || current->empty())
      throw ApiError::field("current_password", "This field is required.");
    if (auto wait = app.login_failures->acquire(key, now); wait > 0) {
      throw ApiError::detail(Status::too_many_requests, "Too many wrong passwords. Try again in " +
                                                            minutes_to_wait(wait) + ".");
    }
    if (!auth::verify_password(*current, *user.password_hash))
      throw ApiError::field("current_password", "Current password is incorrect.");
    app.login_failures->reset(key);
  }
  std::string hash = auth::hash_password(*password);
  app.db.write([&](db::Connection& conn) { db::Users(conn).set_password(user.id, hash); });
  return Reply::json(json::object{{"message", had_password ? "Password changed successfully."
                                                           : "Password created successfully."}});
}

Reply verify_email(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto token = fields.text("token");
  fields.check();
  const std::int64_t now = domain::now_ms();
  auto user = app.db.write([&](db::Connection& conn) -> std::optional<db::UserRow> {
    // A missing token gives the same answer as a bad or expired one.
    if (!token || token->empty()) return std::nullopt;
    auto user_id = db::MailTokens(conn).consume(kVerifyPurpose, refresh_token_hash(*token), now);
    if (!user_id) return std::nullopt;
    db::Users(conn).set_email_verified(*user_id);
    return db::Users(conn).find(*user_id);
  });
  if (!user) throw ApiError::detail(Status::bad_request, "Invalid or expired verification link.");
  return Reply::json(
      json::object{{"message", "Email verified successfully."}, {"user", user_json(*user)}});
}

// The mail a link request sends to an account it found, if any.
using LinkMail = std::optional<auth::MailMessage> (*)(const App& app, db::Connection& conn,
                                                      const db::UserRow& user, std::int64_t now);

// Requests that mail a link to an address. Whether the address has an account shows in nothing
// the caller can see or time: the look-up, the token and the mail are all made after the answer,
// which is the same either way.
Reply mail_link(App& app, RequestContext& ctx, const std::string& kind, LinkMail mail,
                const char* answer) {
  // The rate check runs before the answer, and its key does not depend on whether the account
  // exists. A refusal therefore reveals nothing either.
  Fields fields(ctx.body());
  auto email = fields.required_text("email");
  if (email && !domain::is_valid_email(domain::trim(*email))) {
    fields.error("email", "Enter a valid email address.");
  }
  fields.check();
  const std::string key = domain::email_key(*email);
  check_mail_rate(app, kind, key, domain::now_ms());
  // The task captures the key by value and runs after the reply is built. The issue time is read
  // when it runs, so the link's lifetime counts from then.
  app.mail.send_later([&app, key, mail]() -> std::optional<auth::MailMessage> {
    const std::int64_t issued = domain::now_ms();
    return app.db.write([&](db::Connection& conn) -> std::optional<auth::MailMessage> {
      auto user = db::Users(conn).find_by_email(key);
      if (!user) return std::nullopt;
      return mail(app, conn, *user, issued);
    });
  });
  return Reply::json(json::object{{"message", answer}});
}

std::optional<auth::MailMessage> new_verification_mail(const App& app, db::Connection& conn,
                                                       const db::UserRow& user, std::int64_t now) {
  // Already verified accounts get no mail, and the caller's answer is the same.
  if (user.is_email_verified) return std::nullopt;
  return verification_mail(app, user.email,
                           issue_mail_token(conn, user.id, kVerifyPurpose, kVerifyLinkMs, now));
}

std::optional<auth::MailMessage> new_reset_mail(const App& app, db::Connection& conn,
                                                const db::UserRow& user, std::int64_t now) {
  return reset_mail(app, user.email,
                    issue_mail_token(conn, user.id, kResetPurpose, kResetLinkMs, now));
}

Reply resend_verification(App& app, RequestContext& ctx) {
  return mail_link(app, ctx, "verify", new_verification_mail,
                   "If an unverified account exists for this address, a new verification link "
                   "has been sent.");
}

Reply forgot_password(App& app, RequestContext& ctx) {
  return mail_link(app, ctx, "reset", new_reset_mail,
                   "If an account exists for this address, a password reset link has been sent.");
}

Reply reset_password(App& app, RequestContext& ctx) {
  Fields fields(ctx.body());
  auto token = fields.text("token");
  auto password = fields.required_text("new_password");
  auto confirmation = fields.required_text("new_password_confirm");
  check_new_password(fields, "new_password", "new_password_confirm", password, confirmation);
  // A missing token is reported with the same text as an invalid one.
  if (!token || token->empty()) fields.error("token", "Invalid or expired reset link.");
  fields.check();

  std::string hash = auth::hash_password(*password);
  const std::int64_t now = domain::now_ms();
  auto sessions = app.db.write([&](db::Connection& conn) {
    // The reset token is looked up by hash and purpose; if it is missing or expired, the write is
    // abandoned with a field error.
    auto user_id = db::MailTokens(conn).consume(kResetPurpose, refresh_token_hash(*token), now);
    if (!user_id) throw ApiError::field("token", "Invalid or expired reset link.");
    db::Users users(conn);
    users.set_password(*user_id, hash);
    // The link arrived by mail, which proves the address too.
    users.set_email_verified(*user_id);
    // Every session of the user is revoked. The revoked ids are returned so the callback runs
    // after the write.
    return db::Sessions(conn).revoke_all(*user_id, now);
  });
  revoked(app, sessions);
  return Reply::json(
      json::object{{"message", "Your password has been reset. You can now sign in."}});
}

}  // namespace

void add_account_routes(http::Router& router, App& app) {
  using http::Access;
  using http::Verb;
  // Wraps each handler with the shared App so the routes below read as one table.
  auto bind = [&app](Reply (*handler)(App&, RequestContext&)) { return with_app(app, handler); };
  // Handlers that hash passwords run in the password lane, which a flood can only fill itself.
  const http::RouteOptions hashing{http::Lane::kPassword};
  router.add(Verb::post, "/api/auth/signup/", Access::kPublic, bind(signup), hashing);
  router.add(Verb::post, "/api/auth/login/", Access::kPublic, bind(login), hashing);
  // Refresh does not hash a password, so it stays out of the password lane.
  router.add(Verb::post, "/api/token/refresh/", Access::kPublic, bind(refresh));
  router.add(Verb::post, "/api/auth/logout/", Access::kSignedIn, bind(logout));
  router.add(Verb::get, "/api/auth/profile/", Access::kSignedIn, bind(get_profile));
  router.add(Verb::patch, "/api/auth/profile/", Access::kSignedIn, bind(update_profile));
  router.add(Verb::post, "/api/auth/complete-onboarding/", Access::kSignedIn,
             bind(complete_onboarding));
  router.add(Verb::post, "/api/auth/change-password/", Access::kSignedIn, bind(change_password),
             hashing);
  router.add(Verb::post, "/api/auth/verify-email/", Access::kPublic, bind(verify_email));
  router.add(Verb::post, "/api/auth/resend-verification/", Access::kPublic,
             bind(resend_verification));
  router.add(Verb::post, "/api/auth/forgot-password/", Access::kPublic, bind(forgot_password));
  router.add(Verb::post, "/api/auth/reset-password/", Access::kPublic, bind(reset_password),
             hashing);
}

}  // namespace hourloom::server::api
