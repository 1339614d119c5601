#pragma once

// The toolkit's objects under a Window, for the platform layer's own files; code outside
// platform/ works with Window alone.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "window.hpp"

namespace hourloom::shell::platform {

WebKitWebView* native_view(const Window& window);
// Null once the native window is destroyed.
GtkWindow* native_window(const Window& window);

}  // namespace hourloom::shell::platform
