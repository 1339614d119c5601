#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace hourloom::shell::platform {

// Worker threads that run posted tasks in order of posting; with one thread the tasks run
// strictly one after another. Nothing here touches GTK.
class TaskPool {
 public:
  explicit TaskPool(std::size_t threads);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool();  // shutdown(0s)

  void post(std::function<void()> task);

  // Waits until every task posted so far has finished; false when `timeout` passed first.
  bool wait_idle(std::chrono::milliseconds timeout);

  // Lets queued tasks finish for up to `timeout`, then drops what is still queued and stops.
  // A thread still stuck in a task is left to end on its own. Returns whether all finished.
  bool shutdown(std::chrono::milliseconds timeout);

 private:
  struct State;
  static void work(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::vector<std::thread> threads_;
};

}  // namespace hourloom::shell::platform
