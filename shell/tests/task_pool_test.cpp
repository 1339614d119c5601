/*
 * Tests TaskPool: strict posting order with one worker, wait_idle and shutdown returning within
 * their timeouts while a task never returns, and shutdown letting queued work finish.
 */
#include "platform/task_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <vector>

namespace hourloom::shell::platform {
namespace {

using namespace std::chrono_literals;

TEST(TaskPoolTest, OneThreadRunsTasksStrictlyInPostingOrder) {
  TaskPool pool(1);
  std::vector<int> order;
  std::atomic<int> concurrent{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 200; ++i) {
    pool.post([&, i] {
      // `order` has no lock, so the test depends on one worker at a time, which the concurrent
      // counter checks.
      if (++concurrent > 1) overlapped = true;
      order.push_back(i);
      --concurrent;
    });
  }
  ASSERT_TRUE(pool.wait_idle(5s));
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST(TaskPoolTest, WaitIdleTimesOutOnAStuckTaskAndShutdownDoesNotHang) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<bool> later_ran{false};
  {
    TaskPool pool(1);
    pool.post([gate] { gate.wait(); });
    pool.post([&later_ran] { later_ran = true; });
    // The first task blocks on the gate, so the pool cannot become idle within 50 ms.
    EXPECT_FALSE(pool.wait_idle(50ms));
    auto started = std::chrono::steady_clock::now();
    // shutdown must come back near its 50 ms limit instead of waiting for the blocked task, and
    // the task queued behind it must never run.
    EXPECT_FALSE(pool.shutdown(50ms));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    pool.post([&later_ran] { later_ran = true; });  // ignored once stopped
  }
  release.set_value();  // the detached worker finishes on its own
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(later_ran);
}

TEST(TaskPoolTest, ShutdownLetsQueuedWorkFinishWithinTheTimeout) {
  std::atomic<int> done{0};
  TaskPool pool(2);
  for (int i = 0; i < 10; ++i) {
    pool.post([&done] {
      std::this_thread::sleep_for(5ms);
      ++done;
    });
  }
  EXPECT_TRUE(pool.shutdown(5s));
  EXPECT_EQ(done, 10);
}

}  // namespace
}  // namespace hourloom::shell::platform
