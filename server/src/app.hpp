#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/catalogue_cache.hpp"
#include "auth/access_token.hpp"
#include "auth/mail_sender.hpp"
#include "auth/rate_limiter.hpp"
#include "auth/smtp_relay.hpp"
#include "db/database.hpp"
#include "hourloom/server/config.hpp"
#include "live/hub.hpp"

namespace hourloom::server {

// Everything a request handler may use, shared by all worker threads.
struct App {
  // `relay` may be null: mail then goes to the outbox.
  App(Config config, std::string own_origin, std::string secret_key,
      std::unique_ptr<auth::SmtpRelay> relay);
  // Signals stop arriving before the hub they reach goes.
  ~App() { db.stop_signals(); }

  Config config;
  std::string own_origin;   // "http://127.0.0.1:PORT"
  std::string mail_origin;  // where links in mail point
  db::Database db;
  auth::AccessTokenSigner signer;
  // Kept in the database when it is shared by several instances, in memory otherwise.
  std::unique_ptr<auth::Throttle> login_failures;  // per address: 5 failures in 15 minutes
  std::unique_ptr<auth::Throttle> mail_requests;   // per address: verification and reset mail
  api::CatalogueCache catalogue_cache;
  live::Hub hub;
  // Declared after the database, which its jobs use: it stops first.
  auth::MailSender mail;
  // Runs after a commit that revoked sessions, so their open connections can be closed.
  std::function<void(const std::vector<std::int64_t>& session_ids)> on_sessions_revoked;
};

}  // namespace hourloom::server
