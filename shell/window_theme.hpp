#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge_protocol.hpp"

// The theme the page last gave the main window, kept for the next start: the window is drawn
// in its background from the first frame instead of flashing the toolkit's light grey.
namespace hourloom::shell {

// The page's own background in `theme` (none: the page's light one).
std::string_view theme_background(std::optional<platform::Theme> theme);

// The theme kept in `file`; none when there is no readable, known one.
std::optional<platform::Theme> read_window_theme(const std::filesystem::path& file);

// Keeps `theme` in `file` (none: forgets it), replacing the file whole. The error text, empty
// on success.
std::string write_window_theme(const std::filesystem::path& file,
                               std::optional<platform::Theme> theme);

}  // namespace hourloom::shell
