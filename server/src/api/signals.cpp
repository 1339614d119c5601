/*
 * Delivers live-channel notifications in one of two ways. Without shared signals, they go to this
 * process's hub after commit. When the database shares signals between instances, they go as short
 * text signals that handle_signal decodes on the receiving instance.
 */
#include "api/signals.hpp"

#include <charconv>
#include <memory>
#include <string>

#include "api/routes.hpp"
#include "util/json_text.hpp"

namespace hourloom::server::api {
namespace {

// Reads a number at the front of `text` and drops it with one separator after it.
bool take_number(std::string_view& text, std::int64_t& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return false;
  // `value` gets the digits, and the text then loses them plus one following character: the space
  // after a user id or the comma between session ids.
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.empty()) text.remove_prefix(1);
  return true;
}

}  // namespace

void publish(App& app, std::int64_t user_id, const boost::json::object& event) {
  // The frame is serialized once and shared by every connection it goes to.
  auto frame = std::make_shared<const std::string>(util::to_json_text(event));
  if (app.db.shares_signals()) {
    // Sent inside the caller's transaction; on the receiving side, handle_signal does the
    // broadcast.
    app.db.signal("e " + std::to_string(user_id) + " " + *frame);
    return;
  }
  app.db.after_commit(
      [&hub = app.hub, user_id, frame = std::move(frame)] { hub.broadcast(user_id, frame); });
}

void close_user_connections(App& app, std::int64_t user_id) {
  if (app.db.shares_signals()) {
    app.db.signal("u " + std::to_string(user_id));
    return;
  }
  app.db.after_commit([&hub = app.hub, user_id] { hub.close_user(user_id); });
}

void close_sessions(App& app, const std::vector<std::int64_t>& session_ids) {
  if (session_ids.empty()) return;
  if (!app.db.shares_signals()) {
    app.hub.close_sessions(session_ids);
    return;
  }
  std::string message = "s ";
  // The ids are joined with commas, so {3, 7} becomes "s 3,7" once pop_back drops the trailing
  // comma.
  for (auto id : session_ids) message += std::to_string(id) + ",";
  message.pop_back();
  // The signal goes out within a write transaction of its own.
  app.db.write([&](db::Connection&) { app.db.signal(message); });
}

void handle_signal(App& app, std::string_view message) {
  if (message.size() < 2) return;
  const char kind = message[0];
  message.remove_prefix(2);
  std::int64_t id = 0;
  switch (kind) {
    case 'e':
      if (take_number(message, id)) {
        // For "e 42 {...}", the number read is 42 and what remains after it is the frame itself.
        app.hub.broadcast(id, std::make_shared<const std::string>(message));
      }
      break;
    case 'u':
      if (take_number(message, id)) app.hub.close_user(id);
      break;
    case 's': {
      std::vector<std::int64_t> ids;
      while (take_number(message, id)) ids.push_back(id);
      app.hub.close_sessions(ids);
      break;
    }
    default:
      break;
  }
}

}  // namespace hourloom::server::api
