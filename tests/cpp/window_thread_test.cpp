/*
 * Tests that a WindowThreadRef runs its release function when dropped on the marked window thread,
 * and that a test build dies, naming the object, when the release happens on another thread. The
 * helper uses a GObject weak reference to set a flag, showing the release really ran.
 */
#include <gtest/gtest.h>

#include <glib-object.h>

#include <thread>

#include "context/build_settings.h"
#include "shell/window_thread.h"

using namespace tamrodel::shell;

namespace {

WindowThreadRef<GObject> held_object(bool* released) {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  g_object_weak_ref(
      object, [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }, released);
  // The lambda's unref drops the only reference, which fires the weak-ref callback and sets
  // *released.
  return {object, [](GObject* held) { g_object_unref(held); }, "the test's GObject"};
}

}  // namespace

TEST(WindowThreadRef, ReleasesOnTheWindowThread) {
  // Must come before the ref is dropped, so this thread counts as the window's thread.
  mark_window_thread();
  bool released = false;
  { auto ref = held_object(&released); }
  EXPECT_TRUE(released);
}

// The rule is enforced, not left to luck: a test build ends at once, naming the object.
TEST(WindowThreadRefDeathTest, ReleaseOffTheWindowThreadAbortsATestBuild) {
  if constexpr (!tamrodel::build_settings::kTestBuild) GTEST_SKIP() << "a release build hands over";
  // With the threadsafe style, the death statement, its worker thread included, runs in a freshly
  // started copy of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        mark_window_thread();
        bool released = false;
        auto ref = held_object(&released);
        std::thread worker([moved = std::move(ref)]() mutable { moved.reset(); });
        worker.join();
      },
      "the test's GObject released or used off the window's thread");
}
