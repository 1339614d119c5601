/*
 * Runs the HTTP server. start fills in configuration defaults, checks the listen address, prepares
 * the data directory and secret key, and binds the listener. It then builds the App, routes, CORS,
 * optional static UI, worker pools and dispatcher, and runs one io_context on several threads.
 * Impl owns all of this state and, as http::Lanes, tells the dispatcher which executor serves
 * reads, database writes, password hashing and outbound work. stop closes the listener and
 * connections, waits up to a grace period for the I/O threads, then drains the pools and the mail
 * queue in that order; the destructor calls it.
 */
#include "hourloom/server/server.hpp"

#include <sys/stat.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "api/routes.hpp"
#include "app.hpp"
#include "auth/secret_key.hpp"
#include "auth/smtp_relay.hpp"
#include "db/engine.hpp"
#include "http/connection_tracker.hpp"
#include "http/cors.hpp"
#include "http/dispatcher.hpp"
#include "http/listener.hpp"
#include "http/static_files.hpp"
#include "live/channel.hpp"
#include "util/log.hpp"

namespace hourloom::server {
namespace asio = boost::asio;

namespace {

// How long stop waits for the I/O threads to leave ioc.run on their own before it stops the
// io_context outright.
constexpr auto kStopGrace = std::chrono::seconds(5);

// data_dir is the one required setting; each empty path falls back to a file inside it, e.g. a
// data_dir of /srv/hl gives the database /srv/hl/hourloom.sqlite3 and the key /srv/hl/secret.key.
Config with_defaults(Config config) {
  if (config.data_dir.empty()) throw std::runtime_error("no data directory configured");
  if (config.database.empty()) config.database = config.data_dir / "hourloom.sqlite3";
  if (config.secret_key_file.empty()) config.secret_key_file = config.data_dir / "secret.key";
  if (config.mail_outbox.empty()) config.mail_outbox = config.data_dir / "outbox";
  return config;
}

asio::ip::address listen_address(const Config& config) {
  std::string host = config.listen_host == "localhost" ? "127.0.0.1" : config.listen_host;
  boost::system::error_code ec;
  auto address = asio::ip::make_address(host, ec);
  if (ec)
    throw std::runtime_error("\"" + config.listen_host + "\" is not an IP address to listen on");
  if (!config.public_mode && !address.is_loopback()) {
    throw std::runtime_error("listening on " + host +
                             " would expose the server beyond this machine; use --public for that");
  }
  return address;
}

// create_directories returns true only when it made the directory, so only a fresh directory gets
// mode 0700 and an existing one keeps its mode. Failure is judged by whether a directory exists
// afterwards, not by ec alone.
void prepare_data_dir(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::create_directories(dir, ec)) {
    ::chmod(dir.c_str(), 0700);  // the database and key are the user's alone
  }
  if (!std::filesystem::is_directory(dir)) {
    throw std::runtime_error("cannot create data directory " + dir.string() +
                             (ec ? ": " + ec.message() : ""));
  }
}

// The set drops duplicates between the fixed origins, the server's own origin and configured ones.
// own_origin uses the numeric address, so the localhost form with the bound port is added
// separately.
std::set<std::string> allowed_origins(const Config& config, const std::string& own_origin,
                                      std::uint16_t port) {
  std::set<std::string> origins = {"hourloom://app", "http://localhost:3002",
                                   "http://127.0.0.1:3002", own_origin,
                                   "http://localhost:" + std::to_string(port)};
  origins.insert(config.allowed_origins.begin(), config.allowed_origins.end());
  if (!config.public_origin.empty()) origins.insert(config.public_origin);
  return origins;
}

// Text naming the database location, used in the log line and in the error when App cannot open
// it.
std::string database_name(const Config& config) {
  return db::describe_location(config.database.string());
}

// Public mode passes an empty set to the dispatcher. Otherwise the loopback names come first and
// configured hosts are lowercased byte by byte; the unsigned char cast keeps tolower defined for
// bytes above 127.
std::set<std::string> allowed_hosts(const Config& config) {
  if (config.public_mode) return {};
  std::set<std::string> hosts = {"127.0.0.1", "localhost", "[::1]"};
  for (auto host : config.allowed_hosts) {
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    hosts.insert(host);
  }
  return hosts;
}

}  // namespace

// Holds every piece the server owns. Members are destroyed in reverse order of declaration, so
// live_channel goes before the dispatcher, the dispatcher before cors and router, and all of these
// before app and ioc.
struct Server::Impl : http::Lanes {
  explicit Impl(Config c) : config(std::move(c)) {}

  // Maps each lane to its executor. The pools and app exist only after start, so this may be
  // called only on a started server. Writes go to the database's writer executor rather than to a
  // pool.
  boost::asio::any_io_executor executor(http::Lane lane) override {
    switch (lane) {
      case http::Lane::kRead:
        return reads->get_executor();
      case http::Lane::kWrite:
        return app->db.writer();
      case http::Lane::kPassword:
        return passwords->get_executor();
      case http::Lane::kOutbound:
        return outbound->get_executor();
    }
    // Reached only for a value outside the four enumerators; the read pool serves it.
    return reads->get_executor();
  }

  Config config;
  // Shared by the listener and by every thread that start spawns; ioc.run returns once it has no
  // work left or is stopped.
  asio::io_context ioc;
  // Tracks open connections so that stop can close them all with stop_all.
  http::ConnectionTracker tracker;
  std::shared_ptr<http::Listener> listener;
  std::unique_ptr<App> app;
  http::Router router;
  std::unique_ptr<http::Cors> cors;
  std::unique_ptr<http::StaticFiles> ui;
  std::unique_ptr<http::Dispatcher> dispatcher;
  // After the dispatcher, which it uses.
  std::unique_ptr<live::Channel> live_channel;
  // Each runs ioc.run; stop joins and clears them.
  std::vector<std::thread> threads;
  // The lanes besides the database's writer (see http/lanes.hpp).
  std::unique_ptr<asio::thread_pool> reads;
  std::unique_ptr<asio::thread_pool> passwords;
  std::unique_ptr<asio::thread_pool> outbound;
  // Read back from the bound socket, so a configured port of 0 yields the port the system picked.
  std::uint16_t port = 0;
  std::string origin;

  // Guards running; finished is signalled each time an I/O thread leaves ioc.run.
  std::mutex mutex;
  std::condition_variable finished;
  // Number of I/O threads still inside ioc.run; stop waits for it to reach zero.
  std::size_t running = 0;
  // started and stopped make stop do nothing before start and after the first stop.
  bool started = false;
  bool stopped = false;
};

// Only stores the configuration; nothing is opened or bound until start.
Server::Server(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Server::~Server() {
  stop();
}

// Checks that need no port run first: defaults, the listen address, the data directory, the key
// and the relay settings. Only then is the port bound. started is set last, so if start throws,
// stop and the destructor leave everything alone.
void Server::start() {
  Impl& s = *impl_;
  if (s.started) throw std::logic_error("server already started");
  // Stored back into the config so later steps and the log lines see the filled-in paths.
  s.config = with_defaults(s.config);
  auto address = listen_address(s.config);
  prepare_data_dir(s.config.data_dir);
  // A public server refuses to run without an existing key; a local one creates the key file on
  // first start.
  std::string key = auth::load_secret_key(
      s.config.secret_key_file,
      s.config.public_mode ? auth::KeyPolicy::kMustExist : auth::KeyPolicy::kGenerateIfMissing);

  // Relay settings that cannot work stop the start, before the port is taken.
  std::unique_ptr<auth::SmtpRelay> relay;
  if (!s.config.smtp_url.empty()) {
    relay = std::make_unique<auth::SmtpRelay>(
        auth::SmtpSettings{s.config.smtp_url, s.config.smtp_username, s.config.smtp_password,
                           s.config.smtp_ca_file, s.config.mail_from});
  }
  // Binding happens here, so an address already in use fails start at this point.
  s.listener = std::make_shared<http::Listener>(
      s.ioc, asio::ip::tcp::endpoint(address, s.config.listen_port), s.tracker);
  s.port = s.listener->local_endpoint().port();
  std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  s.origin = "http://" + host + ":" + std::to_string(s.port);

  // Any failure while building App is reported as a database failure, with the location and the
  // original message.
  try {
    s.app = std::make_unique<App>(s.config, s.origin, std::move(key), std::move(relay));
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot open the database " + database_name(s.config) + ": " +
                             e.what());
  }
  // Routes must all be registered before the dispatcher is built on the router.
  api::add_account_routes(s.router, *s.app);
  api::add_social_routes(s.router, *s.app);
  api::add_area_routes(s.router, *s.app);
  api::add_activity_routes(s.router, *s.app);
  api::add_tile_position_routes(s.router, *s.app);
  api::add_timeline_routes(s.router, *s.app);
  api::add_statistics_routes(s.router, *s.app);
  api::add_account_data_routes(s.router, *s.app);
  api::add_transfer_routes(s.router, *s.app);

  s.cors = std::make_unique<http::Cors>(allowed_origins(s.config, s.origin, s.port));
  // The UI directory is checked up front so a wrong path stops the start instead of failing per
  // request.
  if (!s.config.serve_ui.empty()) {
    if (!std::filesystem::is_directory(s.config.serve_ui)) {
      throw std::runtime_error("--serve-ui: " + s.config.serve_ui.string() + " is not a directory");
    }
    s.ui = std::make_unique<http::StaticFiles>(s.config.serve_ui);
  }
  // hardware_concurrency may report 0, hence the floor of 1. For 8 cores: reads get 8 threads,
  // passwords 4 and outbound 2; for 1 core: reads 2, passwords 1.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  s.reads = std::make_unique<asio::thread_pool>(std::max(2u, cores));
  // Hashing is the costliest work a stranger can ask for: it gets at most half the processors.
  s.passwords = std::make_unique<asio::thread_pool>(std::max(1u, cores / 2));
  s.outbound = std::make_unique<asio::thread_pool>(2);

  App& app = *s.app;
  // The dispatcher gets the router, CORS, the optional UI (null when none), token authentication
  // bound to this App, and s itself as the Lanes that choose executors.
  s.dispatcher = std::make_unique<http::Dispatcher>(
      s.router, *s.cors, s.ui.get(),
      [&app](std::string_view token) { return api::authenticate(app, token); }, s,
      http::Dispatcher::Options{allowed_hosts(s.config)});

  live::LiveLimits live_limits;
  live_limits.stall_limit = s.config.live_stall_limit;
  s.live_channel =
      std::make_unique<live::Channel>(app, *s.dispatcher, *s.cors, s.tracker, live_limits);
  // From here connections are accepted, yet no thread runs ioc until the loop below starts them.
  s.listener->run(*s.dispatcher, s.live_channel->upgrade());
  // An explicit thread count wins; otherwise one thread per core with at least 2.
  unsigned count = s.config.threads ? s.config.threads : std::max(2u, cores);
  // Set before any thread starts so that an early decrement cannot run ahead of the full count
  // that stop waits for.
  s.running = count;
  for (unsigned i = 0; i < count; ++i) {
    // When ioc.run returns, the thread lowers the count under the lock and wakes stop.
    s.threads.emplace_back([&s] {
      s.ioc.run();
      std::lock_guard lock(s.mutex);
      --s.running;
      s.finished.notify_all();
    });
  }
  s.started = true;
  util::log_info("listening on " + s.origin + " with data in " + s.config.data_dir.string() +
                 " and the database " + database_name(s.config));
  util::log_info(s.config.smtp_url.empty()
                     ? "mail goes to the outbox " + s.config.mail_outbox.string()
                     : "mail goes through the relay " + s.config.smtp_url);
}

// Shutdown in order: stop accepting, close open connections, and wait up to kStopGrace for the I/O
// threads. Then join them, finish the work queued in the pools, and stop mail last.
void Server::stop() {
  Impl& s = *impl_;
  if (!s.started || s.stopped) return;
  s.stopped = true;
  s.listener->stop();
  s.tracker.stop_all();
  {
    // Requests in progress finish; whatever still runs after the grace period is cut off.
    std::unique_lock lock(s.mutex);
    // wait_for with a predicate returns false if running is still above zero after the grace
    // period; ioc.stop then makes every remaining run call return so the joins below finish.
    if (!s.finished.wait_for(lock, kStopGrace, [&s] { return s.running == 0; })) s.ioc.stop();
  }
  for (auto& t : s.threads) t.join();
  s.threads.clear();
  // Work still queued in the lanes finishes (its answers have nowhere to go any more).
  s.reads->join();
  s.passwords->join();
  s.outbound->join();
  // No request is left to queue mail; what is queued goes out (or into the outbox) now.
  s.app->mail.stop();
  util::log_info("stopped");
}

// Zero until start has bound the listener.
std::uint16_t Server::port() const {
  return impl_->port;
}
std::string Server::origin() const {
  return impl_->origin;
}

}  // namespace hourloom::server
