// The window's thread: every GTK, WebKit and JavaScriptCore object of the shell, and every reply
// owed to the page, is made, used and released there. Other threads hand results over, never
// these objects.
#pragma once

#include <functional>
#include <utility>

namespace tamrodel::shell {

// Called once on the window's thread, before any other thread can reach the shell.
void mark_window_thread();
bool on_window_thread();

// Where an object of the window's thread is used or dropped on another thread: a test build
// aborts at once with a line naming `what`, so a wrong hand-over fails its test every time
// instead of only when a race is lost. A release build says so once on the console and runs
// `release` (if any) on the window's thread.
void off_window_thread(const char* what, std::function<void()> release = {});

// Checks that the caller runs on the window's thread (see off_window_thread).
inline void expect_window_thread(const char* what) {
  if (!on_window_thread()) off_window_thread(what);
}

// One reference to an object of the window's thread, released on that thread.
template <typename T>
class WindowThreadRef {
 public:
  using Release = void (*)(T*);

  WindowThreadRef() = default;
  // Takes over a reference the caller owns.
  WindowThreadRef(T* object, Release release, const char* what)
      : object_(object), release_(release), what_(what) {}
  WindowThreadRef(WindowThreadRef&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)),
        release_(other.release_),
        what_(other.what_) {}
  WindowThreadRef& operator=(WindowThreadRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
      release_ = other.release_;
      what_ = other.what_;
    }
    return *this;
  }
  WindowThreadRef(const WindowThreadRef&) = delete;
  WindowThreadRef& operator=(const WindowThreadRef&) = delete;
  ~WindowThreadRef() { reset(); }

  T* get() const { return object_; }

  void reset() {
    T* object = std::exchange(object_, nullptr);
    if (object == nullptr) return;
    if (on_window_thread()) {
      release_(object);
    } else {
      off_window_thread(what_, [object, release = release_] { release(object); });
    }
  }

 private:
  T* object_ = nullptr;
  Release release_ = nullptr;
  const char* what_ = "";
};

}  // namespace tamrodel::shell
