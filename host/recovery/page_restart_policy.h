// What the host does when the web view's page process ends: load the application again, or,
// when the page keeps ending, stop and show the plain error page so a fault at start-up cannot
// turn into an endless loop of reloads.
#pragma once

#include <chrono>
#include <deque>
#include <string_view>

namespace tamrodel {

enum class PageEndReason {
  Crashed,              // the page process crashed or was killed
  ExceededMemoryLimit,  // the engine ended it for using too much memory
  EndedByHost,          // the host asked for it
};

enum class PageEndAction {
  Reload,         // load the application's start page again
  ShowEndedPage,  // show the error page and reload no more
  Nothing,        // leave the window as it is
};

// Words for the log: "crashed", "exceeded its memory limit", ...
std::string_view describe(PageEndReason reason);

class PageRestartPolicy {
 public:
  using Clock = std::chrono::steady_clock;

  // The third end within a minute stops the reloading.
  static constexpr std::size_t kEndsBeforeGivingUp = 3;
  static constexpr std::chrono::seconds kWindow{60};

  // The page process ended at `now`; `on_ended_page` tells that the error page itself was on
  // screen (it is left as it is rather than loaded again).
  PageEndAction page_ended(PageEndReason reason, Clock::time_point now, bool on_ended_page);

 private:
  // How many ends fall within the last minute before `now`.
  std::size_t recent_ends(Clock::time_point now);

  std::deque<Clock::time_point> ends_;
};

}  // namespace tamrodel
