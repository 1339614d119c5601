/*
 * Configures and runs the backend server inside the program. embedded_backend_config keeps only
 * the listed sign-in and mail settings from the environment and pins the loopback address, port,
 * data folder, served pages and mail links. unpack_ui writes the pages out once per bundle, in a
 * folder named after the bundle's hash. The constructor creates the data folder and takes a file
 * lock there, waiting for a previous instance that holds it before trying the configured port, and
 * falls back to any free port. stop ends the server before letting go of the lock, so a next start
 * that gets the lock finds the port free.
 */
#include "embedded_backend.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <hourloom/server/config.hpp>
#include <hourloom/server/server.hpp>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/asset_format.hpp"
#include "platform/asset_store.hpp"

namespace hourloom::shell {
namespace {

// The port is overwritten so the same config can be retried on port 0, meaning any free port.
std::unique_ptr<server::Server> start_server(server::Config config, std::uint16_t port) {
  config.listen_port = port;
  auto server = std::make_unique<server::Server>(std::move(config));
  server->start();
  return server;
}

}  // namespace

server::Config embedded_backend_config(const std::filesystem::path& data_dir, std::uint16_t port,
                                       const EmbeddedBackendOptions& options) {
  const std::map<std::string, std::string>& env = options.env;
  // Only the sign-in and mail relay settings are read: where the backend listens and keeps its
  // data, and where its mails link to, are the program's own, whatever else the environment
  // holds for a standalone server.
  static constexpr const char* kPassedSettings[] = {"HOURLOOM_VERIFICATION_SECRET",
                                                    "HOURLOOM_VERIFICATION_SECRET_FILE",
                                                    "HOURLOOM_VERIFICATION_URL",
                                                    "HOURLOOM_GOOGLE_CLIENT_ID",
                                                    "HOURLOOM_GOOGLE_CLIENT_SECRET",
                                                    "HOURLOOM_GOOGLE_CLIENT_SECRET_FILE",
                                                    "HOURLOOM_GOOGLE_TOKEN_URL",
                                                    "HOURLOOM_APPLE_CLIENT_ID",
                                                    "HOURLOOM_APPLE_TEAM_ID",
                                                    "HOURLOOM_APPLE_KEY_ID",
                                                    "HOURLOOM_APPLE_PRIVATE_KEY",
                                                    "HOURLOOM_APPLE_PRIVATE_KEY_FILE",
                                                    "HOURLOOM_APPLE_TOKEN_URL",
                                                    "HOURLOOM_SMTP_URL",
                                                    "HOURLOOM_SMTP_USERNAME",
                                                    "HOURLOOM_SMTP_PASSWORD",
                                                    "HOURLOOM_SMTP_PASSWORD_FILE",
                                                    "HOURLOOM_SMTP_CA_FILE",
                                                    "HOURLOOM_MAIL_FROM"};
  std::map<std::string, std::string> settings;
  for (const char* name : kPassedSettings)
    if (auto found = env.find(name); found != env.end()) settings.insert(*found);
  settings["HOURLOOM_DATA_DIR"] = data_dir.string();
  // Parsed with no command-line arguments, so only the filtered settings and the program's data
  // folder count; a parse error becomes a thrown text.
  server::ParsedArguments parsed = server::parse_arguments({}, settings);
  if (parsed.kind == server::ParsedArguments::Kind::kError)
    throw std::runtime_error("the backend settings in the environment: " + parsed.message);
  server::Config config = std::move(parsed.config);
  // Set after parsing, so these values win over whatever the parser derived.
  config.listen_host = "127.0.0.1";
  config.listen_port = port;
  config.serve_ui = options.ui_dir;
  config.public_origin = options.mail_origin;
  config.on_outbox_mail = options.on_outbox_mail;
  // Two workers serve one user's window; the rest of the machine is the user's.
  config.threads = 2;
  return config;
}

std::filesystem::path unpack_ui(const platform::AssetStore& assets, std::string_view blob,
                                const std::filesystem::path& root) {
  // The bundle's hash, padded to 16 hex digits (0x1f gives 000000000000001f), names the folder, so
  // a changed bundle gets a new folder.
  char version[17];
  std::snprintf(version, sizeof version, "%016llx",
                static_cast<unsigned long long>(platform::asset_format::fnv1a(blob)));
  std::filesystem::path folder = root / version;
  // An existing folder is taken as complete, since only the final rename creates it.
  if (std::filesystem::is_directory(folder)) return folder;

  std::filesystem::create_directories(root);
  // Everything under root goes before unpacking, older builds and any leftover partial folder
  // alike.
  for (const auto& entry : std::filesystem::directory_iterator(root))
    std::filesystem::remove_all(entry.path());
  // Unpacked aside and renamed, so that an interrupted run never leaves half a folder.
  std::filesystem::path partial = root / (std::string(version) + ".partial");
  assets.extract_to(partial);
  std::filesystem::rename(partial, folder);
  return folder;
}

DataFolderLock::DataFolderLock(const std::filesystem::path& data_dir)
    : fd_(::open((data_dir / "backend.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
  if (!fd_)
    throw std::runtime_error("cannot open the lock file in " + data_dir.string() + ": " +
                             std::strerror(errno));
}

bool DataFolderLock::try_lock() {
  // Once held, the lock is not tried again; LOCK_NB makes a lock held elsewhere fail at once
  // instead of blocking.
  if (!held_) held_ = ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0;
  return held_;
}

bool wait_for_lock(const std::function<bool()>& try_lock,
                   const std::function<void(std::chrono::milliseconds)>& pause,
                   std::chrono::milliseconds limit, std::chrono::milliseconds step) {
  // Each pass tries before checking the limit, so a limit of 0 still tries once; a limit of 5000
  // with step 50 gives up to 101 tries and 100 pauses.
  for (std::chrono::milliseconds waited{0};; waited += step) {
    if (try_lock()) return true;
    if (waited >= limit) return false;
    pause(step);
  }
}

EmbeddedBackend::EmbeddedBackend(const std::filesystem::path& data_dir, std::uint16_t port,
                                 EmbeddedBackendOptions options) {
  const server::Config config = embedded_backend_config(data_dir, port, options);
  std::error_code error;
  // The folder must exist before the lock file can be opened in it.
  std::filesystem::create_directories(data_dir, error);
  if (error)
    throw std::runtime_error("cannot create the data directory " + data_dir.string() + ": " +
                             error.message());
  // Restricts the folder to its owner; the result is not checked and does not stop the start.
  std::filesystem::permissions(data_dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  lock_ = std::make_unique<DataFolderLock>(data_dir);
  // A held lock is our own previous instance, still ending: its port is about to be free.
  // Without the lock (it held on too long) the port is not tried at all.
  const bool own_port =
      wait_for_lock([this] { return lock_->try_lock(); },
                    [](std::chrono::milliseconds step) { std::this_thread::sleep_for(step); },
                    port == 0 ? std::chrono::milliseconds(0) : options.previous_instance_wait,
                    std::chrono::milliseconds(50));
  // Any free port is used at once when none was asked for, or when the lock is still held
  // elsewhere after the wait.
  if (port == 0 || !own_port) {
    server_ = start_server(config, 0);
    return;
  }
  try {
    server_ = start_server(config, port);
  } catch (const std::exception& first) {
    // Another program has the port.
    try {
      server_ = start_server(config, 0);
    } catch (const std::exception&) {
      throw std::runtime_error(std::string("the embedded backend could not start: ") +
                               first.what());
    }
  }
}

EmbeddedBackend::~EmbeddedBackend() {
  stop();
}

std::string EmbeddedBackend::origin() const {
  return server_->origin();
}

void EmbeddedBackend::stop() {
  // The server stops first so its port is free by the time the lock object is destroyed and a
  // waiting next start can take the lock.
  if (server_) server_->stop();
  lock_.reset();
}

}  // namespace hourloom::shell
