#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace hourloom::shell::platform {

struct PaintMark {
  double first_paint_ms = 0;  // the document's first contentful paint, ms since the epoch
  double route_ms = 0;        // first frame after the address showed `path`, ms since the epoch
  std::string path;
};

// Once the page in `view` has finished loading, waits for its first paint and for the first
// frame drawn with `path` as its location, then calls `done` (on the main thread). Used to
// measure start-up; the page never notices.
void probe_first_paint(WebKitWebView* view, std::string path, std::function<void(PaintMark)> done);

}  // namespace hourloom::shell::platform
