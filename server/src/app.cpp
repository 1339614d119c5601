#include "app.hpp"

namespace hourloom::server {

namespace {
constexpr std::int64_t kFifteenMinutes = 15 * 60 * 1000;
}

App::App(Config cfg, std::string origin, std::string secret_key,
         std::unique_ptr<auth::SmtpRelay> relay)
    : config(std::move(cfg)),
      own_origin(std::move(origin)),
      mail_origin(config.public_origin.empty() ? own_origin : config.public_origin),
      db(config.database),
      signer(std::move(secret_key)),
      login_failures(5, kFifteenMinutes),
      mail_requests(3, kFifteenMinutes),
      mail(auth::MailOutbox(config.mail_outbox, config.mail_from,
                            [notify = config.on_outbox_mail](const auth::MailMessage& message,
                                                             const std::filesystem::path& file) {
                              if (notify) notify({message.to, message.subject, message.link, file});
                            }),
           std::move(relay), config.smtp_retry_delays) {}

}  // namespace hourloom::server
