/*
 * Turns command-line arguments and environment variables into LaunchOptions and Settings, throwing
 * with a readable message at the first value it cannot use. process_environment copies environ
 * into a map, and settings_from_environment reads only that map, so callers can pass a prepared
 * environment instead. Origins are normalised and limited to http or https, with http only for
 * loopback hosts. Away-source names are checked against the known list, and automation runs take
 * their data directory and backend port from their own variables.
 */
#include "app_config.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "platform/away/away_sources.hpp"
#include "platform/bridge_protocol.hpp"
#include "web_address.hpp"

extern char** environ;

namespace hourloom::shell {
namespace {

// An unset variable reads as an empty string, so callers cannot tell it apart from one set to
// nothing.
std::string lookup(const std::map<std::string, std::string>& env, const char* name) {
  auto found = env.find(name);
  return found == env.end() ? std::string() : found->second;
}

// Only an absolute value is used; an unset or relative one falls back below HOME, e.g.
// XDG_DATA_HOME unset with HOME=/home/u gives /home/u/.local/share.
std::filesystem::path xdg_dir(const std::map<std::string, std::string>& env, const char* variable,
                              const char* fallback_below_home) {
  std::filesystem::path dir = lookup(env, variable);
  if (dir.is_absolute()) return dir;
  std::string home = lookup(env, "HOME");
  if (home.empty())
    throw std::runtime_error("neither " + std::string(variable) + " nor HOME is set");
  return std::filesystem::path(home) / fallback_below_home;
}

bool is_loopback_host(std::string_view host) {
  if (host.starts_with('[')) return host.substr(0, host.find(']') + 1) == "[::1]";
  std::string name(host.substr(0, host.find(':')));
  in_addr address{};
  return name == "localhost" ||
         (inet_pton(AF_INET, name.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127);
}

}  // namespace

platform::WindowConfig main_window_config() {
  platform::WindowConfig config;
  config.label = "main";
  config.title = std::string(kProductName);
  config.width = 1200;
  config.height = 800;
  config.min_width = 800;
  config.min_height = 600;
  return config;
}

LaunchOptions parse_launch_arguments(const std::vector<std::string>& args) {
  LaunchOptions options;
  for (const std::string& arg : args) {
    // Anything else beginning with "-" is an unknown option; at most one non-option argument is
    // kept, and only if it is one of the program's own page addresses.
    if (arg == "--automation") {
      options.automation = true;
    } else if (arg.starts_with("-")) {
      throw std::invalid_argument("unknown argument: " + arg +
                                  " (the only option is --automation)");
    } else if (!options.address.empty()) {
      throw std::invalid_argument("only one address can be opened at a time, not also " + arg);
    } else if (!own_page_path(arg, kAppOrigin)) {
      throw std::invalid_argument(std::string(kProductName) + " only opens its own addresses (" +
                                  std::string(kAppOrigin) + "/...), not \"" + arg + "\"");
    } else {
      options.address = arg;
    }
  }
  return options;
}

std::string checked_origin(std::string_view text, std::string_view setting) {
  std::string value(text);
  while (!value.empty() && (value.back() == '/' || value.back() == ' ')) value.pop_back();
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  std::string origin = platform::uri_origin(value);
  std::string scheme = origin.substr(0, origin.find(':'));
  // rest is the text after "//", or all of it when there is no "//"; any "/", "?" or "#" there is
  // a path, query or fragment, which an origin may not have.
  std::string rest = value.substr(value.find("//") == std::string::npos ? 0 : value.find("//") + 2);
  bool has_path = rest.find_first_of("/?#") != std::string::npos;
  if (origin.empty() || has_path || (scheme != "http" && scheme != "https")) {
    throw std::runtime_error(std::string(setting) +
                             " must be an origin such as https://hourloom.example.com, not \"" +
                             std::string(text) + "\"");
  }
  if (scheme == "http" && !is_loopback_host(origin.substr(7))) {
    throw std::runtime_error(std::string(setting) +
                             " must use https unless it points at this machine, not \"" +
                             std::string(text) + "\"");
  }
  return origin;
}

std::vector<std::string> away_source_list(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view name = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Empty names are skipped, so doubled or trailing commas and an empty variable are allowed;
    // duplicates are kept as given.
    if (name.empty()) continue;
    if (std::find(platform::kAwaySourceNames.begin(), platform::kAwaySourceNames.end(), name) ==
        platform::kAwaySourceNames.end()) {
      std::string known;
      for (std::string_view each : platform::kAwaySourceNames)
        known += (known.empty() ? "" : ", ") + std::string(each);
      throw std::runtime_error(std::string(kEnvAwaySources) + ": unknown source \"" +
                               std::string(name) + "\" (known: " + known + ")");
    }
    names.emplace_back(name);
  }
  return names;
}

Settings settings_from_environment(const LaunchOptions& launch,
                                   const std::map<std::string, std::string>& env,
                                   std::string_view dev_url, std::string_view external_backend) {
  Settings settings;
  // An origin from the environment takes precedence over the build's external backend; each is
  // checked under its own setting name.
  if (std::string origin = lookup(env, kEnvBackendOrigin); !origin.empty())
    settings.backend_origin = checked_origin(origin, kEnvBackendOrigin);
  else if (!external_backend.empty())
    settings.backend_origin = checked_origin(external_backend, "HOURLOOM_UI_BACKEND_ORIGIN");
  if (!dev_url.empty()) settings.dev_url = checked_origin(dev_url, "HOURLOOM_DEV_URL");
  // Any non-empty value turns the trace on, "0" included.
  settings.startup_trace = !lookup(env, kEnvStartupTrace).empty();
  settings.away_sources = away_source_list(lookup(env, kEnvAwaySources));

  // Normal runs share the per-user XDG directories and the "default" profile, and keep the default
  // backend port.
  if (!launch.automation) {
    settings.data_dir = xdg_dir(env, "XDG_DATA_HOME", ".local/share") / "hourloom";
    settings.cache_dir = xdg_dir(env, "XDG_CACHE_HOME", ".cache") / "hourloom";
    settings.credential_profile = "default";
    return settings;
  }

  std::filesystem::path dir = lookup(env, kEnvAutomationDataDir);
  if (!dir.is_absolute()) {
    throw std::runtime_error(std::string("--automation needs ") + kEnvAutomationDataDir +
                             " set to an absolute directory for this run's data");
  }
  settings.data_dir = dir;
  settings.cache_dir = dir / "cache";
  // The profile is the data directory's path, so automation runs with different directories keep
  // their credentials apart.
  settings.credential_profile = dir.string();
  settings.backend_port = 0;
  if (std::string port = lookup(env, kEnvAutomationBackendPort); !port.empty()) {
    unsigned value = 0;
    // from_chars must consume the whole text, so "80x" or " 80" is refused, and a value above
    // 65535 would not fit the uint16_t.
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc() || end != port.data() + port.size() || value > 65535)
      throw std::runtime_error(std::string(kEnvAutomationBackendPort) +
                               " must be a port number, not \"" + port + "\"");
    settings.backend_port = static_cast<std::uint16_t>(value);
  }
  return settings;
}

std::map<std::string, std::string> process_environment() {
  std::map<std::string, std::string> env;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text(*entry);
    std::size_t equals = text.find('=');
    // Entries without "=" are skipped; for a repeated name, emplace keeps the first value.
    if (equals != std::string_view::npos)
      env.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
  }
  return env;
}

}  // namespace hourloom::shell
