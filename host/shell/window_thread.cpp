/*
 * Records which thread is the window's thread and handles any use from another thread: a test
 * build prints and aborts, while a release build warns once and passes the release work to
 * run_on_main_thread.
 */
#include "shell/window_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "context/build_settings.h"
#include "shell/main_thread.h"

namespace tamrodel::shell {

namespace {
// A default-constructed id matches no running thread, so on_window_thread answers false until
// mark_window_thread has run.
std::thread::id window_thread_id;
std::atomic<bool> reported{false};
}  // namespace

void mark_window_thread() { window_thread_id = std::this_thread::get_id(); }

bool on_window_thread() { return std::this_thread::get_id() == window_thread_id; }

void off_window_thread(const char* what, std::function<void()> release) {
  if constexpr (build_settings::kTestBuild) {
    std::fprintf(stderr, "tamrodel: %s released or used off the window's thread\n", what);
    std::fflush(stderr);
    std::abort();
  }
  // exchange lets only the first offending call across all threads print the notice; later calls
  // stay silent but still hand over their release.
  if (!reported.exchange(true)) {
    std::fprintf(stderr, "tamrodel: %s released or used off the window's thread; handed over\n",
                 what);
  }
  if (release) run_on_main_thread(std::move(release));
}

}  // namespace tamrodel::shell
