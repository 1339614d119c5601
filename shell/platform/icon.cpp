/*
 * Decodes PNG bytes into a pixbuf through a memory stream and installs it as GTK's default window
 * icon.
 */
#include "icon.hpp"

#include <gtk/gtk.h>

#include <stdexcept>
#include <string>

namespace hourloom::shell::platform {

Icon Icon::from_png(std::string_view png) {
  // The stream does not copy the bytes: png must stay valid until decoding below returns.
  Ref<GInputStream> stream = Ref<GInputStream>::adopt(
      g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr));
  ErrorSlot error;
  auto pixbuf =
      Ref<GdkPixbuf>::adopt(gdk_pixbuf_new_from_stream(stream.get(), nullptr, error.out()));
  if (!pixbuf) throw std::runtime_error(error.message());
  return Icon(std::move(pixbuf));
}

void set_default_window_icon(const Icon& icon) {
  gtk_window_set_default_icon(icon.native());
}

}  // namespace hourloom::shell::platform
