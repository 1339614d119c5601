/*
 * Builds the shared App from its config, picking a rate limiter for login failures and for mail
 * requests and wiring the mail outbox to the optional relay. Members initialise in their
 * declaration order, so mail_origin can read config and own_origin, and both throttles can use the
 * already opened db.
 */
#include "app.hpp"

#include "db/shared_throttle.hpp"

namespace hourloom::server {

namespace {
constexpr std::int64_t kFifteenMinutes = 15 * 60 * 1000;

// A database-backed throttle when the database shares signals across instances, so one limit holds
// for all of them; an in-memory RateLimiter otherwise. Both windows here are 15 minutes: 5 login
// failures, 3 mail requests.
std::unique_ptr<auth::Throttle> throttle(db::Database& db, const char* scope, int limit,
                                         std::int64_t window_ms) {
  if (db.shares_signals()) return std::make_unique<db::SharedThrottle>(db, scope, limit, window_ms);
  return std::make_unique<auth::RateLimiter>(limit, window_ms);
}

}  // namespace

App::App(Config cfg, std::string origin, std::string secret_key,
         std::unique_ptr<auth::SmtpRelay> relay)
    : config(std::move(cfg)),
      own_origin(std::move(origin)),
      mail_origin(config.public_origin.empty() ? own_origin : config.public_origin),
      db(db::open_engine(config.database.string(), {config.database_pool})),
      signer(std::move(secret_key)),
      login_failures(throttle(db, "login/", 5, kFifteenMinutes)),
      mail_requests(throttle(db, "mail/", 3, kFifteenMinutes)),
      mail(auth::MailOutbox(config.mail_outbox, config.mail_from,
                            [notify = config.on_outbox_mail](const auth::MailMessage& message,
                                                             const std::filesystem::path& file) {
                              // The callback holds its own copy of on_outbox_mail and does nothing
                              // when that is unset.
                              if (notify) notify({message.to, message.subject, message.link, file});
                            }),
           std::move(relay), config.smtp_retry_delays) {}

}  // namespace hourloom::server
