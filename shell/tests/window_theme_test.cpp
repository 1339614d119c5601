/*
 * Tests reading and writing the saved window theme file and the page background for each theme,
 * each test in its own temporary directory.
 */
#include "window_theme.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace hourloom::shell {
namespace {

using platform::Theme;

class WindowTheme : public ::testing::Test {
 protected:
  WindowTheme() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hourloom-theme-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~WindowTheme() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

// Only "dark" or "light", with at most one trailing newline, give a theme. Other case, empty text,
// unknown words and a second line give none.
TEST_F(WindowTheme, ReadsOnlyAKnownTheme) {
  const struct {
    const char* text;
    std::optional<Theme> theme;
  } cases[] = {
      {"dark\n", Theme::kDark}, {"light", Theme::kLight}, {"", std::nullopt},
      {"Dark", std::nullopt},   {"purple", std::nullopt}, {"dark\nlight\n", std::nullopt},
  };
  for (const auto& c : cases) {
    std::ofstream(dir_ / "theme", std::ios::trunc) << c.text;
    EXPECT_EQ(read_window_theme(dir_ / "theme"), c.theme) << c.text;
  }
  EXPECT_EQ(read_window_theme(dir_ / "missing"), std::nullopt);
  EXPECT_EQ(read_window_theme(dir_), std::nullopt);  // a folder where the file should be
}

// Writing must create the missing profile folder. Writing no theme deletes the file and leaves
// nothing beside it. A failure comes back as a non-empty message, not an exception.
TEST_F(WindowTheme, KeepsTheLastThemeAndForgetsItOnRequest) {
  const auto file = dir_ / "profile" / "window-theme";
  EXPECT_EQ(write_window_theme(file, Theme::kDark), "");
  EXPECT_EQ(read_window_theme(file), Theme::kDark);
  EXPECT_EQ(write_window_theme(file, Theme::kLight), "");
  EXPECT_EQ(read_window_theme(file), Theme::kLight);
  EXPECT_EQ(write_window_theme(file, std::nullopt), "");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 0)
      << "nothing left beside it";

  std::ofstream(dir_ / "taken") << "a file where the folder should be";
  EXPECT_NE(write_window_theme(dir_ / "taken" / "window-theme", Theme::kDark), "");
}

TEST(ThemeBackground, IsThePagesOwnBackground) {
  EXPECT_EQ(theme_background(Theme::kDark), "#0a0a0a");
  EXPECT_EQ(theme_background(Theme::kLight), "#ffffff");
  // No theme falls back to the light background.
  EXPECT_EQ(theme_background(std::nullopt), "#ffffff");
}

}  // namespace
}  // namespace hourloom::shell
