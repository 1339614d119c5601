/*
 * Base machinery for away sources that depend on a D-Bus service. The constructor fetches the bus
 * asynchronously, on_bus then watches the service name, and on_appeared and on_vanished track
 * presence and settledness. A source runs, meaning begin has called start, only while it is armed
 * and its service is present. end calls stop and drops every BusSignal. call and subscribe do
 * nothing before the connection exists. Asynchronous callbacks hold a weak reference to self_, so
 * one finishing after self_ is gone does nothing.
 */
#include "bus_service_source.hpp"

namespace hourloom::shell::platform {
namespace {

using Weak = std::weak_ptr<BusServiceSource*>;

struct PendingCall {
  Weak self;
  std::function<void(GVariant*)> done;
};

}  // namespace

// The handler moves to the heap and belongs to the subscription: GLib's free function deletes it
// when the subscription ends, and connection_ keeps the connection for the unsubscribe in the
// destructor.
BusSignal::BusSignal(GDBusConnection* connection, const char* sender, const char* path,
                     const char* interface, const char* member, const char* arg0, Handler handler)
    : connection_(Ref<GDBusConnection>::share(connection)) {
  id_ = g_dbus_connection_signal_subscribe(
      connection, sender, interface, member, path, arg0, G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
         GVariant* parameters, gpointer data) { (*static_cast<Handler*>(data))(parameters); },
      std::make_unique<Handler>(std::move(handler)).release(),
      [](gpointer data) { std::unique_ptr<Handler>(static_cast<Handler*>(data)).reset(); });
}

BusSignal::~BusSignal() {
  g_dbus_connection_signal_unsubscribe(connection_.get(), id_);
}

BusServiceSource::BusServiceSource(GBusType bus, std::string service)
    : bus_(bus), service_(std::move(service)) {
  // The heap copy of the weak reference belongs to this request and is freed in on_bus.
  g_bus_get(bus_, cancellable_.get(), &BusServiceSource::on_bus,
            std::make_unique<Weak>(self_).release());
}

BusServiceSource::~BusServiceSource() {
  // Cancelling the pending bus request and unwatching the name stop callbacks that carry the raw
  // this pointer.
  g_cancellable_cancel(cancellable_.get());
  if (watch_) g_bus_unwatch_name(watch_);
  signals_.clear();
}

void BusServiceSource::on_bus(GObject*, GAsyncResult* result, gpointer data) {
  // Owning the weak reference frees it on every return path.
  std::unique_ptr<Weak> weak(static_cast<Weak*>(data));
  ErrorSlot error;
  Ref<GDBusConnection> connection =
      Ref<GDBusConnection>::adopt(g_bus_get_finish(result, error.out()));
  auto self = weak->lock();
  if (!self) return;
  BusServiceSource* source = *self;
  // Without a bus the service can never appear, so the source settles as not live.
  if (!connection) {
    g_debug("away source %s: no bus: %s", source->service_.c_str(), error.message());
    source->settled_ = true;
    source->report_changed();
    return;
  }
  // GLib ends the process when a bus it handed out closes; a restarted system bus must not end
  // the program (the session bus's end is the session's, and stays as it is).
  if (source->bus_ == G_BUS_TYPE_SYSTEM)
    g_dbus_connection_set_exit_on_close(connection.get(), FALSE);
  source->connection_ = std::move(connection);
  source->watch_ = g_bus_watch_name_on_connection(
      source->connection_.get(), source->service_.c_str(), G_BUS_NAME_WATCHER_FLAGS_NONE,
      &BusServiceSource::on_appeared, &BusServiceSource::on_vanished, source, nullptr);
}

void BusServiceSource::on_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
  auto* self = static_cast<BusServiceSource*>(data);
  // Repeated appeared notices are ignored.
  if (self->present_) return;
  self->present_ = true;
  self->settled_ = true;
  // An armed source that was waiting for its service starts now.
  if (self->armed_) self->begin();
  self->report_changed();
}

void BusServiceSource::on_vanished(GDBusConnection*, const gchar*, gpointer data) {
  auto* self = static_cast<BusServiceSource*>(data);
  bool was_present = std::exchange(self->present_, false);
  bool was_settled = std::exchange(self->settled_, true);
  if (self->running_) self->end(true);
  // Reports on a real change or on the first answer: a watch that starts with the service absent
  // has was_settled false, while later repeats report nothing.
  if (was_present || !was_settled) self->report_changed();
}

void BusServiceSource::arm(std::chrono::milliseconds threshold) {
  // A running source is stopped and restarted so it uses the new threshold.
  if (running_) end(false);
  armed_ = true;
  threshold_ = threshold;
  // Without the service, arming only records the threshold; on_appeared begins the run later.
  if (present_) begin();
}

void BusServiceSource::disarm() {
  armed_ = false;
  if (running_) end(false);
}

void BusServiceSource::begin() {
  running_ = true;
  // generation_ changes on every begin and end, so a value saved at begin differs from the current
  // one once that run has ended.
  ++generation_;
  start();
}

void BusServiceSource::end(bool service_gone) {
  running_ = false;
  ++generation_;
  stop(service_gone);
  signals_.clear();
}

void BusServiceSource::call(const char* path, const char* interface, const char* method,
                            GVariant* args, const GVariantType* reply_type,
                            std::function<void(GVariant*)> done) {
  if (!connection_) return;
  g_dbus_connection_call(
      connection_.get(), service_.c_str(), path, interface, method, args, reply_type,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr,
      [](GObject* connection, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
        ErrorSlot error;
        GVariant* reply =
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, error.out());
        auto self = pending->self.lock();
        if (self && error)
          g_debug("away source %s: %s", (*self)->service_.c_str(), error.message());
        // done also runs on error, then with a null reply.
        if (self && pending->done) pending->done(reply);
        // The reply is released after done returns, so done must take its own reference to keep
        // it.
        if (reply) g_variant_unref(reply);
      },
      std::make_unique<PendingCall>(PendingCall{Weak(self_), std::move(done)}).release());
}

void BusServiceSource::subscribe(const char* path, const char* interface, const char* member,
                                 const char* arg0, BusSignal::Handler handler) {
  if (!connection_) return;
  // The service name is the sender filter, and the subscription lasts until end or destruction
  // clears signals_.
  signals_.push_back(std::make_unique<BusSignal>(connection_.get(), service_.c_str(), path,
                                                 interface, member, arg0, std::move(handler)));
}

}  // namespace hourloom::shell::platform
