/*
 * Runs posted tasks on a fixed set of threads that share one locked queue; each idle thread sleeps
 * on the condition variable and takes the oldest task.
 */
#include "util/task_pool.h"

#include <algorithm>

namespace tamrodel {

TaskPool::TaskPool(std::size_t threads) {
  // At least one thread, so a pool asked for zero still runs its tasks.
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    threads_.emplace_back([this] { loop(); });
  }
}

TaskPool::~TaskPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void TaskPool::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskPool::loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // The queue is empty here only when stopping, so queued tasks drain before a thread exits.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

TaskPool& task_runtime() {
  // Never deleted, so no destructor joins these threads at exit; at least four threads.
  static TaskPool* pool = new TaskPool(std::max(4u, std::thread::hardware_concurrency()));
  return *pool;
}

}  // namespace tamrodel
