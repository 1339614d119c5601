#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace hourloom::shell::platform {

class Window;

struct PaintMark {
  double first_paint_ms = 0;  // the document's first contentful paint, ms since the epoch
  double route_ms = 0;        // first frame after the address showed `path`, ms since the epoch
  std::string path;
};

// Once the page in `window` has finished loading, waits for its first paint and for the first
// frame drawn with `path` as its location, then calls `done` (on the main thread). Used to
// measure start-up; the page never notices.
void probe_first_paint(const Window& window, std::string path, std::function<void(PaintMark)> done);
// The same for a view of no Window.
void probe_first_paint(WebKitWebView* view, std::string path, std::function<void(PaintMark)> done);

// Calls `committed` with the time (ms since the epoch) each time the page's process has taken a
// load of `window`'s view, for as long as the view lives.
void watch_load_commits(const Window& window, std::function<void(double committed_ms)> committed);

}  // namespace hourloom::shell::platform
