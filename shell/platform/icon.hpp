#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string_view>
#include <utility>

#include "gobject.hpp"

namespace hourloom::shell::platform {

// A decoded image for the icons of windows.
class Icon {
 public:
  // Throws std::runtime_error with the decoder's reason when `png` cannot be read.
  static Icon from_png(std::string_view png);

  GdkPixbuf* native() const { return pixbuf_.get(); }

 private:
  explicit Icon(Ref<GdkPixbuf> pixbuf) : pixbuf_(std::move(pixbuf)) {}

  Ref<GdkPixbuf> pixbuf_;
};

// The icon of every window of the program that sets none of its own.
void set_default_window_icon(const Icon& icon);

}  // namespace hourloom::shell::platform
