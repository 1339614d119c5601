#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "away_monitor.hpp"
#include "platform/gobject.hpp"

namespace hourloom::shell::platform {

// One subscription to a bus signal, dropped with this object. The handler lives with the
// subscription, so a signal already queued when it is dropped never reaches a dead owner.
class BusSignal {
 public:
  using Handler = std::function<void(GVariant* parameters)>;

  BusSignal(GDBusConnection* connection, const char* sender, const char* path,
            const char* interface, const char* member, const char* arg0, Handler handler);
  BusSignal(const BusSignal&) = delete;
  BusSignal& operator=(const BusSignal&) = delete;
  ~BusSignal();

 private:
  Ref<GDBusConnection> connection_;
  guint id_ = 0;
};

// A source that talks to one service on a message bus, all of it asynchronously. It watches
// the service's well-known name from the start (the bus then speaks only when the owner
// changes: no wake-ups) and does its own work only while it is armed and the name has an
// owner. When the owner vanishes it stops and drops its claims; when the name comes back and
// it is still armed, it starts again.
class BusServiceSource : public AwaySource {
 public:
  ~BusServiceSource() override;

  bool live() const override { return present_; }
  bool settled() const override { return settled_; }
  void arm(std::chrono::milliseconds threshold) override;
  void disarm() override;
  int subscriptions() const override { return static_cast<int>(signals_.size()); }

 protected:
  BusServiceSource(GBusType bus, std::string service);

  // Armed, with the service there: subscribe and ask.
  virtual void start() = 0;
  // Disarmed (`service_gone` false: undo what was asked of the service) or the service has
  // left (true). The subscriptions go right after.
  virtual void stop(bool service_gone) = 0;

  GDBusConnection* connection() const { return connection_.get(); }
  const std::string& service() const { return service_; }
  std::chrono::milliseconds threshold() const { return threshold_; }
  bool running() const { return running_; }
  // Changes at every start and stop: a reply that carries an older one belongs to the past.
  unsigned generation() const { return generation_; }

  // Calls `method` on the service; `done` gets the reply, or null on an error, on the main
  // thread, unless this source is gone by then.
  void call(const char* path, const char* interface, const char* method, GVariant* args,
            const GVariantType* reply_type, std::function<void(GVariant* reply)> done);
  // Subscribes to a signal of the service until the next stop.
  void subscribe(const char* path, const char* interface, const char* member, const char* arg0,
                 BusSignal::Handler handler);

 private:
  static void on_bus(GObject*, GAsyncResult* result, gpointer self);
  static void on_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void on_vanished(GDBusConnection*, const gchar*, gpointer self);
  void begin();
  void end(bool service_gone);

  GBusType bus_;
  std::string service_;
  Ref<GCancellable> cancellable_ = Ref<GCancellable>::adopt(g_cancellable_new());
  Ref<GDBusConnection> connection_;
  guint watch_ = 0;
  bool present_ = false;
  bool settled_ = false;
  bool armed_ = false;
  bool running_ = false;
  unsigned generation_ = 0;
  std::chrono::milliseconds threshold_{0};
  std::vector<std::unique_ptr<BusSignal>> signals_;
  // Replies find the source through this; it is gone with the source.
  std::shared_ptr<BusServiceSource*> self_ = std::make_shared<BusServiceSource*>(this);
};

}  // namespace hourloom::shell::platform
