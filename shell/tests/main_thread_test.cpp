#include "platform/main_thread.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace hourloom::shell::platform {
namespace {

using namespace std::chrono_literals;

void run_pending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(PostToMain, RunsOnlyOnTheMainThreadAndOnlyFromItsLoop) {
  const std::thread::id main = std::this_thread::get_id();
  // From a worker while the main thread is busy outside its loop: queued, not run right there.
  std::atomic<int> ran{0};
  std::thread::id ran_on;
  std::thread worker([&] {
    post_to_main([&] {
      ran_on = std::this_thread::get_id();
      ++ran;
    });
  });
  worker.join();
  EXPECT_EQ(ran, 0) << "ran on the worker that posted it";
  run_pending();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ran_on, main);

  // From the main thread inside its loop: after the current task, never inside it.
  bool inner_ran = false;
  bool inner_ran_early = false;
  post_to_main([&] {
    post_to_main([&] { inner_ran = true; });
    inner_ran_early = inner_ran;
  });
  run_pending();
  EXPECT_TRUE(inner_ran);
  EXPECT_FALSE(inner_ran_early);
}

}  // namespace
}  // namespace hourloom::shell::platform
