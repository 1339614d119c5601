#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hourloom::shell::platform {

class AwaySource;

// Every source's name, in the order they are combined (a build without the Wayland pieces
// makes no "ext-idle-notify").
inline constexpr std::array<std::string_view, 5> kAwaySourceNames{
    "mutter", "ext-idle-notify", "x11-screensaver", "logind", "freedesktop-screensaver"};

// The sources for this desktop, on GTK's default display and the buses of the environment;
// `only` (names of kAwaySourceNames) restricts them, empty takes all. Each tells for itself
// whether it works here.
std::vector<std::unique_ptr<AwaySource>> make_away_sources(const std::vector<std::string>& only);

}  // namespace hourloom::shell::platform
