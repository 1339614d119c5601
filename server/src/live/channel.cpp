#include "live/channel.hpp"

#include <boost/asio/post.hpp>
#include <boost/json/object.hpp>
#include <string_view>

#include "api/routes.hpp"
#include "api/signals.hpp"
#include "api/timeline.hpp"
#include "db/sessions.hpp"
#include "domain/time.hpp"
#include "util/json_text.hpp"
#include "util/log.hpp"

namespace hourloom::server::live {

Channel::Channel(App& app, const http::Dispatcher& dispatcher, const http::Cors& cors,
                 http::ConnectionTracker& tracker, LiveLimits limits)
    : app_(app), dispatcher_(dispatcher), cors_(cors), tracker_(tracker), limits_(limits) {
  // These hooks outlive the channel in the app: they hold on to the app alone.
  app.on_sessions_revoked = [&app](const std::vector<std::int64_t>& ids) {
    api::close_sessions(app, ids);
  };
  app.db.on_signal([&app](std::string_view message) { api::handle_signal(app, message); });
  // Events may have been missed: clients reconnect and read the current state afresh.
  app.db.on_signals_lost([&app] { app.hub.close_all(); });

  current_state_ = [this](std::int64_t user_id, std::shared_ptr<Subscriber> to) {
    send_current_state(user_id, std::move(to));
  };
  upgrade_.authorize = [this](const http::Request& request) { return authorize(request); };
  upgrade_.open = [this](boost::beast::tcp_stream& stream, http::Request request,
                         const http::Caller& caller) { open(stream, std::move(request), caller); };
}

// The path, an allowed Origin (or none, for native clients), and a correctly signed access
// token of a live session. Its expiry is not checked: an idle app reconnects with the token it
// has, and revoking the session closes the connection.
std::variant<http::Response, http::Caller> Channel::authorize(const http::Request& request) const {
  std::string_view target(request.target().data(), request.target().size());
  auto question = target.find('?');
  std::string_view path = target.substr(0, question);
  if (path != "/ws/time-tracking/" && path != "/ws/time-tracking") {
    return dispatcher_.reject(request, http::Status::not_found, "Not found.");
  }
  auto origin = request[boost::beast::http::field::origin];
  if (!origin.empty() && !cors_.allows(origin)) {
    return dispatcher_.reject(request, http::Status::forbidden, "This origin is not allowed.");
  }
  http::RequestContext context(
      request, question == std::string_view::npos ? "" : target.substr(question + 1), "", "");
  auto token = context.query("token");
  auto caller = token ? api::authenticate(app_, *token, auth::ExpiryCheck::kIgnore) : std::nullopt;
  if (!caller) {
    return dispatcher_.reject(request, http::Status::unauthorized, "Invalid or expired token.");
  }
  return *caller;
}

void Channel::open(boost::beast::tcp_stream& stream, http::Request request,
                   const http::Caller& caller) {
  auto session = std::make_shared<LiveSession>(std::move(stream), caller, app_.hub, current_state_,
                                               tracker_, limits_);
  session->run(std::move(request));
  // A sign-out between the check and the registration would otherwise go unnoticed.
  dispatcher_.post(http::Lane::kRead, [&app = app_, session, caller] {
    const bool live = app.db.read([&](db::Connection& conn) {
      return db::Sessions(conn).is_live(caller.session_id, caller.user_id, domain::now_ms());
    });
    if (!live) session->close();
  });
}

// Read on the writer thread, between commits, and handed over from there: the answer takes its
// place among the user's events in commit order.
void Channel::send_current_state(std::int64_t user_id, std::shared_ptr<Subscriber> to) const {
  boost::asio::post(app_.db.writer(), [&app = app_, user_id, to = std::move(to)] {
    boost::json::object frame;
    try {
      frame = {{"type", "current_state"}, {"entry", api::current_entry_json(app, user_id)}};
    } catch (const std::exception& e) {
      util::log_error(std::string("live: current state failed: ") + e.what());
      frame = {{"type", "error"}, {"message", "The current state could not be read."}};
    }
    to->deliver(std::make_shared<const std::string>(util::to_json_text(frame)));
  });
}

}  // namespace hourloom::server::live
