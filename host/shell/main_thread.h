// Running work on the GTK main (window) thread from any thread.
#pragma once

#include <functional>

namespace tamrodel::shell {

// Runs `job` on the main thread: at once when called there, else at the next loop iteration.
void run_on_main_thread(std::function<void()> job);

}  // namespace tamrodel::shell
