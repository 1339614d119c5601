#pragma once

#include <chrono>
#include <functional>

namespace hourloom::shell::platform {

// Runs `task` on the GTK main thread, from any thread, from its loop: never inside the caller.
// Tasks posted after the main loop has ended never run.
void post_to_main(std::function<void()> task);

// Runs `task` on the main thread once `delay` has passed.
void post_to_main_after(std::chrono::milliseconds delay, std::function<void()> task);

}  // namespace hourloom::shell::platform
