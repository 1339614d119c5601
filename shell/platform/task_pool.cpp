/*
 * Runs posted closures on worker threads that share one State under a mutex. `post` queues a task
 * and wakes one worker; workers pop tasks in order and count the ones running. `idle` fires when
 * the queue is empty and nothing runs. `shutdown` waits for that, then stops, clears the queue and
 * joins or detaches the threads.
 */
#include "task_pool.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace hourloom::shell::platform {

struct TaskPool::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> queue;
  std::size_t running = 0;
  bool stopping = false;

  bool is_idle() const { return queue.empty() && running == 0; }
};

// The worker keeps the state alive by itself, so a detached worker outlives the pool safely.
void TaskPool::work(std::shared_ptr<State> state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->wake.wait(lock, [&] { return state->stopping || !state->queue.empty(); });
    // An empty queue here means stopping was set, so the worker ends.
    if (state->queue.empty()) return;
    auto task = std::move(state->queue.front());
    state->queue.pop_front();
    ++state->running;
    lock.unlock();
    task();
    // The task is destroyed before relocking, so whatever it captured is released outside the
    // mutex.
    task = nullptr;
    lock.lock();
    --state->running;
    if (state->is_idle()) state->idle.notify_all();
  }
}

TaskPool::TaskPool(std::size_t threads) : state_(std::make_shared<State>()) {
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back(work, state_);
}

TaskPool::~TaskPool() {
  shutdown(std::chrono::milliseconds(0));
}

void TaskPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->queue.push_back(std::move(task));
  }
  state_->wake.notify_one();
}

bool TaskPool::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  return state_->idle.wait_for(lock, timeout, [&] { return state_->is_idle(); });
}

bool TaskPool::shutdown(std::chrono::milliseconds timeout) {
  bool finished = wait_idle(timeout);
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->queue.clear();
    // Clearing the queue can still finish cleanly, e.g. timeout 0 with five tasks queued and none
    // running gives true, so the threads are joined.
    finished = finished || state_->running == 0;
  }
  state_->wake.notify_all();
  for (std::thread& thread : threads_) {
    if (finished)
      thread.join();
    else
      thread.detach();
  }
  threads_.clear();
  return finished;
}

}  // namespace hourloom::shell::platform
