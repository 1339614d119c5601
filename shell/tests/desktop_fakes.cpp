#include "desktop_fakes.hpp"

#include <gio/gunixinputstream.h>
#include <glib-unix.h>
#include <sys/prctl.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <stdexcept>

namespace hourloom::shell::testing {
namespace {

using Clock = std::chrono::steady_clock;
// The interface of dbusmock's control methods (AddMethod, EmitSignal, UpdateProperties,
// GetMethodCalls); every DBusMock::mock call goes to it.
constexpr const char* kMockInterface = "org.freedesktop.DBus.Mock";

// The first line a child writes to `stream`, without its end.
std::string read_line(GInputStream* stream) {
  GDataInputStream* data = g_data_input_stream_new(stream);
  GError* error = nullptr;
  gchar* line = g_data_input_stream_read_line(data, nullptr, nullptr, &error);
  g_object_unref(data);
  // A null line with no error means end of stream: the child closed its output before writing a
  // newline, and the message then reads "nothing".
  if (!line) {
    std::string text = error ? error->message : "nothing";
    if (error) g_error_free(error);
    throw std::runtime_error("no line from the child: " + text);
  }
  std::string out(line);
  g_free(line);
  return out;
}

// The process's connection to a bus; held for the whole run, since GLib keeps its shared
// connection only as long as someone holds it.
GDBusConnection* bus(GBusType type) {
  // One connection per bus type, never unreffed, so later calls return the same object. A failed
  // g_bus_get_sync is not stored and is tried again on the next call.
  static std::map<GBusType, GDBusConnection*> held;
  if (auto found = held.find(type); found != held.end()) return found->second;
  GError* error = nullptr;
  GDBusConnection* connection = g_bus_get_sync(type, nullptr, &error);
  if (!connection) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error("no bus: " + text);
  }
  held[type] = connection;
  return connection;
}

// Synchronous call with a 10 s timeout. `args` goes to GLib as is, and a floating variant is
// consumed. The returned Variant owns the reply, and an error becomes a runtime_error that starts
// with the method name.
Variant call(GDBusConnection* connection, const char* name, const std::string& path,
             const char* interface, const char* method, GVariant* args) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(connection, name, path.c_str(), interface, method, args, nullptr,
                                  G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (!reply) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error(std::string(method) + " failed: " + text);
  }
  return Variant(reply);
}

// Asks the bus daemon itself whether `name` has an owner right now; DBusMock polls this to see its
// service appear and vanish.
bool has_owner(GDBusConnection* connection, const std::string& name) {
  Variant reply = call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                       "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name.c_str()));
  gboolean owned = FALSE;
  g_variant_get(reply.get(), "(b)", &owned);
  return owned;
}

}  // namespace

// Checks `done` between non-blocking iterations of the default context. When no source was ready
// it sleeps 1 ms instead of blocking, so a condition that no main-context event signals, such as a
// bus name gaining an owner, is still re-checked. Example: with a 20 s timeout, a `done` that
// turns true after 3 s gives true; one that never does gives false soon after 20 s.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!done()) {
    // This is checked after `done`, so a condition that already holds returns true even with a
    // zero timeout.
    if (Clock::now() > end) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

void run_for(std::chrono::milliseconds time) {
  // The condition never holds, so this always runs for the full `time`.
  run_until([] { return false; }, time);
}

// First drains every ready source so only idle waiting is left. Then it runs the prepare and query
// half of an iteration by hand to read the timeout GLib would poll with. It ends the cycle with
// check and skips dispatch.
int main_context_timeout() {
  GMainContext* context = g_main_context_default();
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_context_acquire(context);
  gint priority = 0;
  g_main_context_prepare(context, &priority);
  // query reports how many descriptors the context needs, which may exceed these 256 slots; hence
  // the min passed to check.
  std::vector<GPollFD> fds(256);
  gint timeout = 0;
  gint count =
      g_main_context_query(context, priority, &timeout, fds.data(), static_cast<gint>(fds.size()));
  g_main_context_check(context, priority, fds.data(),
                       std::min(count, static_cast<gint>(fds.size())));
  g_main_context_release(context);
  return timeout;
}

// The argv pointers borrow from `argv` and are needed only during the spawn. A launcher passed in
// is used as is and stays the caller's, and then `flags` is ignored; otherwise one is made with
// `flags` and dropped after spawning. Either way its child setup is replaced so the kernel sends
// the child SIGTERM when this process dies.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, GSubprocessFlags flags,
                           GSubprocessLauncher* launcher) {
  std::vector<const gchar*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(arg.c_str());
  args.push_back(nullptr);
  GSubprocessLauncher* own = launcher ? nullptr : g_subprocess_launcher_new(flags);
  if (own) launcher = own;
  // A test that crashes takes its stand-ins with it.
  g_subprocess_launcher_set_child_setup(
      launcher, [](gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }, nullptr, nullptr);
  GError* error = nullptr;
  process_ = g_subprocess_launcher_spawnv(launcher, args.data(), &error);
  if (own) g_object_unref(own);
  // The launcher is already released here, and throwing from the constructor means the destructor
  // never runs on the null process_.
  if (!process_) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot start " + argv.front() + ": " + text);
  }
}

// A null process_ means the child was never started or is already stopped, so repeated calls are
// harmless. The wait has no timeout, so a child that ignores SIGTERM blocks here.
void ChildProcess::stop() {
  if (!process_) return;
  g_subprocess_send_signal(process_, SIGTERM);
  g_subprocess_wait(process_, nullptr, nullptr);
  g_object_unref(process_);
  process_ = nullptr;
}

// The static list keeps the daemons alive for the whole process and also turns repeat calls into
// no-ops. Both daemons run with the --session configuration. Each one's first stdout line, the
// address from --print-address, goes into its variable before the next daemon starts.
void use_private_buses() {
  static std::vector<std::unique_ptr<ChildProcess>> daemons;
  if (!daemons.empty()) return;
  for (const char* variable : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"}) {
    auto daemon = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address"},
        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                      G_SUBPROCESS_FLAGS_STDERR_SILENCE));
    g_setenv(variable, read_line(g_subprocess_get_stdout_pipe(daemon->get())).c_str(), TRUE);
    daemons.push_back(std::move(daemon));
  }
  // The daemons end with the process; GLib must not end it first when they go.
  g_dbus_connection_set_exit_on_close(bus(G_BUS_TYPE_SESSION), FALSE);
  // These bus() calls are the first ones, so they create and cache both connections with the
  // addresses just set.
  g_dbus_connection_set_exit_on_close(bus(G_BUS_TYPE_SYSTEM), FALSE);
}

// Takes the cached connection for `type` and runs dbusmock with --system or --session followed by
// `args`, with stdout silenced. It then waits, up to run_until's default 20 s, for `name` to gain
// an owner. If that fails, the throw destroys process_, which ends the child.
DBusMock::DBusMock(GBusType type, std::string name, const std::vector<std::string>& args)
    : connection_(bus(type)), name_(std::move(name)) {
  std::vector<std::string> argv{"/usr/bin/python3", "-m", "dbusmock"};
  argv.emplace_back(type == G_BUS_TYPE_SYSTEM ? "--system" : "--session");
  argv.insert(argv.end(), args.begin(), args.end());
  process_ = std::make_unique<ChildProcess>(argv, G_SUBPROCESS_FLAGS_STDOUT_SILENCE);
  if (!run_until([this] { return has_owner(connection_, name_); }))
    throw std::runtime_error("the stand-in for " + name_ + " did not appear on the bus");
}

DBusMock::~DBusMock() {
  stop();
}

// Resetting process_ sends SIGTERM and waits for the exit. The loop then waits up to 20 s for the
// bus to drop the name, so a following mock with the same name does not find the old owner and
// return at once. The outcome of that wait is not checked.
void DBusMock::stop() {
  if (!process_) return;
  process_.reset();
  run_until([this] { return !has_owner(connection_, name_); });
}

Variant DBusMock::mock(const std::string& path, const char* method, GVariant* args) {
  return call(connection_, name_.c_str(), path, kMockInterface, method, args);
}

void DBusMock::add_method(const std::string& path, const char* interface, const char* name,
                          const char* in, const char* out, const char* code) {
  // `in` and `out` are D-Bus signatures and `code` is the Python body dbusmock runs for each call;
  // all are passed on unchanged.
  mock(path, "AddMethod", g_variant_new("(sssss)", interface, name, in, out, code));
}

void DBusMock::emit(const std::string& path, const char* interface, const char* name,
                    const char* signature, GVariant* args) {
  // Sinking makes a floating tuple owned here, and adds a reference to one that is not floating.
  // Each child is then boxed as a variant, because EmitSignal takes the values as "av" and the
  // signature separately. Example: signature "su" with ('a', 7) becomes [<'a'>, <uint32 7>].
  Variant tuple(g_variant_ref_sink(args));
  GVariantBuilder values;
  g_variant_builder_init(&values, G_VARIANT_TYPE("av"));
  for (gsize i = 0; i < g_variant_n_children(tuple.get()); ++i) {
    Variant value(g_variant_get_child_value(tuple.get(), i));
    g_variant_builder_add(&values, "v", value.get());
  }
  // Passing the builder's address lets g_variant_new end the builder.
  mock(path, "EmitSignal", g_variant_new("(sssav)", interface, name, signature, &values));
}

void DBusMock::update_properties(const std::string& path, const char* interface,
                                 GVariant* properties) {
  // "@a{sv}" takes `properties` as a ready GVariant of that type, consumed if floating.
  mock(path, "UpdateProperties", g_variant_new("(s@a{sv})", interface, properties));
}

// GetMethodCalls returns (timestamp, args) pairs for `method`. The timestamp is dropped, and each
// "av" is kept in reply order as an owned Variant, since "@av" hands out a new reference on each
// step.
std::vector<Variant> DBusMock::calls(const std::string& path, const char* method) {
  Variant reply = mock(path, "GetMethodCalls", g_variant_new("(s)", method));
  std::vector<Variant> out;
  GVariantIter* iter = nullptr;
  g_variant_get(reply.get(), "(a(tav))", &iter);
  guint64 stamp = 0;
  GVariant* args = nullptr;
  while (g_variant_iter_next(iter, "(t@av)", &stamp, &args)) out.emplace_back(args);
  g_variant_iter_free(iter);
  return out;
}

// A function-local static: Xvfb starts on the first call. If the constructor throws, the static is
// left uninitialised and the next call tries again.
TestXServer& TestXServer::get() {
  static TestXServer server;
  return server;
}

// The launcher takes the write end as the child's fd 3, and FD_CLOEXEC keeps both ends out of
// other children. The launcher is dropped before the read, which closes the parent's copy, and the
// read end closes with its stream.
TestXServer::TestXServer() {
  // Xvfb writes its display number to the descriptor it is given, once it accepts clients.
  int pipe[2];
  if (!g_unix_open_pipe(pipe, FD_CLOEXEC, nullptr)) throw std::runtime_error("no pipe");
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_SILENCE);
  g_subprocess_launcher_take_fd(launcher, pipe[1], 3);
  xvfb_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                               "640x480x24"},
      G_SUBPROCESS_FLAGS_NONE, launcher);
  g_object_unref(launcher);
  GInputStream* stream = g_unix_input_stream_new(pipe[0], TRUE);
  // Example: Xvfb writes "1" and a newline, which gives name_ ":1".
  name_ = ":" + read_line(stream);
  g_object_unref(stream);
  // Must come before gdk_display_open, so that the display opened is an X11 one.
  gdk_set_allowed_backends("x11");
  display_ = gdk_display_open(name_.c_str());
  if (!display_) throw std::runtime_error("cannot open the test display " + name_);
}

// Runs xdotool synchronously, found on PATH, with DISPLAY set to this server only in the child's
// environment. It throws if xdotool cannot be spawned or exits non-zero.
void TestXServer::move_pointer(int x, int y) const {
  const std::string across = std::to_string(x);
  const std::string down = std::to_string(y);
  const gchar* argv[] = {"xdotool", "mousemove", across.c_str(), down.c_str(), nullptr};
  // g_environ_setenv takes over the copied environment, so the single g_strfreev frees it.
  gchar** environment = g_environ_setenv(g_get_environ(), "DISPLAY", name_.c_str(), TRUE);
  gint status = 0;
  GError* error = nullptr;
  bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), environment, G_SPAWN_SEARCH_PATH,
                          nullptr, nullptr, nullptr, nullptr, &status, &error);
  g_strfreev(environment);
  if (!ran) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error("xdotool: " + text);
  }
  if (!g_spawn_check_wait_status(status, nullptr)) throw std::runtime_error("xdotool failed");
}

// Joins the build-time fakes directory with `name`; nothing checks that the file exists.
std::string fake_template(const std::string& name) {
  return std::string(HOURLOOM_TEST_FAKES_DIR) + "/" + name;
}

}  // namespace hourloom::shell::testing
