/*
 * Maps the kept theme to the page's background colour and stores that theme as one word in a file.
 * The file is read at start and replaced whole whenever the page changes the theme.
 */
#include "window_theme.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace hourloom::shell {

using platform::Theme;

std::string_view theme_background(std::optional<Theme> theme) {
  // The page's bg-white and bg-neutral-950.
  return theme == Theme::kDark ? "#0a0a0a" : "#ffffff";
}

std::optional<Theme> read_window_theme(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::string text;
  try {
    std::ifstream in(file);
    text.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception&) {
    return std::nullopt;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text == "dark") return Theme::kDark;
  if (text == "light") return Theme::kLight;
  return std::nullopt;
}

std::string write_window_theme(const std::filesystem::path& file, std::optional<Theme> theme) {
  std::error_code error;
  if (!theme) {
    // Removing a file that is not there sets no error, so forgetting an absent theme succeeds.
    std::filesystem::remove(file, error);
    return error ? "cannot forget the window theme in " + file.string() + ": " + error.message()
                 : std::string();
  }
  std::filesystem::create_directories(file.parent_path(), error);
  // Written aside and renamed, so that an interrupted write never leaves half a word.
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << (*theme == Theme::kDark ? "dark" : "light") << '\n';
    if (!out.flush()) return "cannot write the window theme to " + partial.string();
  }
  // Replaces any existing file with the finished one.
  std::filesystem::rename(partial, file, error);
  if (error) {
    // The message is built before the cleanup, because remove overwrites error.
    std::string text = "cannot keep the window theme in " + file.string() + ": " + error.message();
    std::filesystem::remove(partial, error);
    return text;
  }
  return {};
}

}  // namespace hourloom::shell
