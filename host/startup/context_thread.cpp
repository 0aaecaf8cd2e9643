/*
 * Runs build_context on a pthread with its own stack size, waits for it, and turns either the
 * built context or the text of any std::exception it threw into the variant the caller inspects.
 */
#include "startup/context_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>

namespace tamrodel {

namespace {

struct ThreadWork {
  AssetTable assets;
  std::optional<AppContext> context;
  std::string error;
};

void* context_thread_body(void* data) {
  auto* work = static_cast<ThreadWork*>(data);
  pthread_setname_np(pthread_self(), "context-build");
  try {
    work->context.emplace(build_context(work->assets));
  } catch (const std::exception& e) {
    work->error = e.what();
  }
  return nullptr;
}

}  // namespace

std::variant<AppContext, std::string> build_context_on_thread(AssetTable assets) {
  // work lives on this function's stack; the join below keeps it alive for as long as the thread
  // uses it.
  ThreadWork work{assets, std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStackSize);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attributes, context_thread_body, &work);
  // The attributes are copied when the thread is created, so they can be destroyed at once.
  pthread_attr_destroy(&attributes);
  if (rc != 0) {
    return "failed to spawn the context-creation thread with an 8 MiB stack: " +
           std::string(std::strerror(rc));
  }
  pthread_join(thread, nullptr);
  // An empty context means build_context threw, and error holds that exception's what() text.
  if (!work.context) {
    return "the generated application context panicked during creation: " + work.error;
  }
  return std::move(*work.context);
}

}  // namespace tamrodel
