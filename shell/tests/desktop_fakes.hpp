#pragma once

// Stand-ins for a desktop's services, for tests: private message buses, python3-dbusmock
// services on them, and an X server (Xvfb) with xdotool for input.

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hourloom::shell::testing {

struct VariantUnref {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Iterates the main context until `done` holds or `timeout` passed; whether it holds.
bool run_until(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Iterates the main context for `time`: for what must not happen.
void run_for(std::chrono::milliseconds time);
// How long the main context would sleep now, with nothing ready: -1 for ever (only a file
// descriptor, such as a bus message, could wake it).
int main_context_timeout();

// A process of the test; ended (SIGTERM, then waited for) with the object.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, GSubprocessFlags flags,
               GSubprocessLauncher* launcher = nullptr);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { stop(); }
  void stop();
  GSubprocess* get() const { return process_; }

 private:
  GSubprocess* process_ = nullptr;
};

// Gives the process a session bus and a system bus of its own, each a private dbus-daemon, by
// setting DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS; once per process, before
// anything connects to a bus.
void use_private_buses();

// A python3-dbusmock service on one of those buses, driven through its
// org.freedesktop.DBus.Mock interface. `args` follow "python3 -m dbusmock"; the service has
// claimed `name` when the constructor returns.
class DBusMock {
 public:
  DBusMock(GBusType bus, std::string name, const std::vector<std::string>& args);
  ~DBusMock();
  DBusMock(const DBusMock&) = delete;
  DBusMock& operator=(const DBusMock&) = delete;

  // Ends the service: its name vanishes from the bus.
  void stop();
  bool running() const { return process_ != nullptr; }

  // Calls a method of the Mock interface on the object at `path`.
  Variant mock(const std::string& path, const char* method, GVariant* args);
  void add_method(const std::string& path, const char* interface, const char* name, const char* in,
                  const char* out, const char* code);
  // Emits signal `name` with `args` (a tuple of `signature`) from the object at `path`.
  void emit(const std::string& path, const char* interface, const char* name, const char* signature,
            GVariant* args);
  // Sets properties ("a{sv}") and sends PropertiesChanged.
  void update_properties(const std::string& path, const char* interface, GVariant* properties);
  // The arguments ("av") of each call of `method` so far.
  std::vector<Variant> calls(const std::string& path, const char* method);

 private:
  GDBusConnection* connection_;
  std::string name_;
  std::unique_ptr<ChildProcess> process_;
};

// An X server for the test (Xvfb): one per process, started on first use.
class TestXServer {
 public:
  static TestXServer& get();
  GdkDisplay* display() const { return display_; }
  // Moves the pointer with xdotool: input, as far as the server's idle time goes.
  void move_pointer(int x, int y) const;

 private:
  TestXServer();
  std::unique_ptr<ChildProcess> xvfb_;
  std::string name_;
  GdkDisplay* display_ = nullptr;
};

// The file of a stand-in service template (shell/tests/fakes/NAME).
std::string fake_template(const std::string& name);

}  // namespace hourloom::shell::testing
