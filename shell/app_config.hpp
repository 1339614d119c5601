#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_config.hpp"

namespace hourloom::shell {

inline constexpr std::string_view kProductName = "Hourloom";
inline constexpr std::string_view kVersion = "1.25.0";
inline constexpr int kVersionMajor = 1, kVersionMinor = 25, kVersionMicro = 0;  // of kVersion
inline constexpr std::string_view kAppId = "app.hourloom.Hourloom";
inline constexpr std::string_view kScheme = "hourloom";
inline constexpr std::string_view kSchemeHost = "app";
inline constexpr std::string_view kAppOrigin = "hourloom://app";
// The start page index.html, addressed as the root so that the UI sees the route "/".
inline constexpr std::string_view kStartPage = "hourloom://app/";
inline constexpr std::uint16_t kBackendPort = 21850;

// Environment variables the program reads (documented in shell/README.md).
inline constexpr const char* kEnvBackendOrigin = "HOURLOOM_BACKEND_ORIGIN";
inline constexpr const char* kEnvAutomationDataDir = "HOURLOOM_AUTOMATION_DATA_DIR";
inline constexpr const char* kEnvAutomationBackendPort = "HOURLOOM_AUTOMATION_BACKEND_PORT";
inline constexpr const char* kEnvStartupTrace = "HOURLOOM_STARTUP_TRACE";
inline constexpr const char* kEnvAwaySources = "HOURLOOM_AWAY_SOURCES";

// The window "main" as the program creates it at start.
platform::WindowConfig main_window_config();

struct LaunchOptions {
  bool automation = false;  // driven by WebDriver: a separate instance with its own profile
  std::string address;      // one of the program's own addresses to open (hourloom://app/...)
};

// Throws std::invalid_argument with a readable text for an unknown argument or an address that
// is not the program's own.
LaunchOptions parse_launch_arguments(const std::vector<std::string>& args);

// Where the backend is and where this run keeps its data, decided from the environment.
struct Settings {
  std::optional<std::string> backend_origin;  // set: use it, start no embedded server
  std::uint16_t backend_port = kBackendPort;  // embedded server: first port to try (0: any)
  std::filesystem::path data_dir;             // embedded server data, website data below it
  std::filesystem::path cache_dir;
  std::string credential_profile;      // keeps the credentials of separate profiles apart
  std::optional<std::string> dev_url;  // development server instead of the embedded pages
  bool startup_trace = false;
  std::vector<std::string> away_sources;  // the away sources to use; empty: all
};

// The names of a comma-separated list of away sources. Throws std::runtime_error naming the
// known ones for a name that is not.
std::vector<std::string> away_source_list(std::string_view text);

// `external_backend` is set when the build runs no backend of its own: the origin to use unless
// the environment names another. Throws std::runtime_error with a readable text for a setting
// that cannot be used.
Settings settings_from_environment(const LaunchOptions& launch,
                                   const std::map<std::string, std::string>& env,
                                   std::string_view dev_url,
                                   std::string_view external_backend = {});

// "scheme://host[:port]" without a trailing "/"; http only for this machine's own addresses.
// Throws std::runtime_error naming `setting` otherwise.
std::string checked_origin(std::string_view text, std::string_view setting);

std::map<std::string, std::string> process_environment();

}  // namespace hourloom::shell
