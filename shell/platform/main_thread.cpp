#include "main_thread.hpp"

#include <glib.h>

namespace hourloom::shell::platform {

namespace {

using Task = std::function<void()>;

gboolean run_once(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void free_task(gpointer data) {
  delete static_cast<Task*>(data);
}

}  // namespace

void post_to_main(std::function<void()> task) {
  // Always queued: g_main_context_invoke would run the task right away, inside the caller on
  // the main thread, and on the calling thread itself while the main loop does not run.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_once, new Task(std::move(task)), free_task);
}

void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_once,
                     new Task(std::move(task)), free_task);
}

}  // namespace hourloom::shell::platform
