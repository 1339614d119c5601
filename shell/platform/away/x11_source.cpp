#include "x11_source.hpp"

#ifdef GDK_WINDOWING_X11
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
#endif

#include <algorithm>

namespace hourloom::shell::platform {
namespace {

// Idle times of two readings differ by the readings' own jitter; an input is a drop well
// beyond that.
constexpr std::chrono::milliseconds kJitter{1000};

}  // namespace

X11IdleSource::X11IdleSource(GdkDisplay* display, bool xwayland, std::chrono::milliseconds min_poll)
    : display_(Ref<GdkDisplay>::share(display)), min_poll_(min_poll) {
#ifdef GDK_WINDOWING_X11
  if (display && GDK_IS_X11_DISPLAY(display) && !xwayland) {
    int event_base = 0;
    int error_base = 0;
    available_ =
        XScreenSaverQueryExtension(GDK_DISPLAY_XDISPLAY(display), &event_base, &error_base);
  }
#else
  (void)xwayland;
#endif
}

X11IdleSource::~X11IdleSource() {
  disarm();
}

void X11IdleSource::arm(std::chrono::milliseconds threshold) {
  disarm();
  if (!available_) return;
  armed_ = true;
  threshold_ = threshold;
  poll();
}

void X11IdleSource::disarm() {
  armed_ = false;
  away_since_.reset();
  if (timer_) g_source_remove(std::exchange(timer_, 0));
}

std::optional<std::chrono::milliseconds> X11IdleSource::idle_time() const {
#ifdef GDK_WINDOWING_X11
  Display* x = GDK_DISPLAY_XDISPLAY(display_.get());
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (!info) return std::nullopt;
  std::optional<std::chrono::milliseconds> idle;
  if (XScreenSaverQueryInfo(x, DefaultRootWindow(x), info))
    idle = std::chrono::milliseconds(info->idle);
  XFree(info);
  return idle;
#else
  return std::nullopt;
#endif
}

void X11IdleSource::poll() {
  std::optional<std::chrono::milliseconds> idle = idle_time();
  if (!idle) {
    schedule(min_poll_);
    return;
  }
  const Instant now = std::chrono::system_clock::now();
  const Instant last_input = now - *idle;
  if (away_since_ && last_input > *away_since_ + kJitter) {
    // The return was between the last poll and the last input; the last input is the nearer.
    away_since_.reset();
    report_back(AwayKind::kIdle, last_input);
  }
  if (!away_since_ && *idle >= threshold_) {
    away_since_ = last_input;
    report_away(AwayKind::kIdle, last_input);
  }
  // Present: the idle time reaches the threshold no sooner than its remainder.
  schedule(away_since_ ? min_poll_ : std::max(threshold_ - *idle, min_poll_));
}

void X11IdleSource::schedule(std::chrono::milliseconds delay) {
  if (timer_) g_source_remove(timer_);
  timer_ = g_timeout_add(
      static_cast<guint>(delay.count()),
      [](gpointer data) -> gboolean {
        auto* self = static_cast<X11IdleSource*>(data);
        self->timer_ = 0;
        self->poll();
        return G_SOURCE_REMOVE;
      },
      this);
}

}  // namespace hourloom::shell::platform
