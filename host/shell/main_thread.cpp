/*
 * Moves the job onto the heap and hands it to the default GLib main context; the destroy notify
 * deletes it after its single run.
 */
#include "shell/main_thread.h"

#include <glib.h>

namespace tamrodel::shell {

void run_on_main_thread(std::function<void()> job) {
  auto* heap_job = new std::function<void()>(std::move(job));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap_job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace tamrodel::shell
