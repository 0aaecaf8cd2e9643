/*
 * Keeps the times of page ends not caused by the host in a time-ordered deque. recent_ends drops
 * those a minute or older, and the remaining count chooses between reloading and giving up.
 */
#include "recovery/page_restart_policy.h"

namespace tamrodel {

std::string_view describe(PageEndReason reason) {
  switch (reason) {
    case PageEndReason::Crashed:
      return "crashed";
    case PageEndReason::ExceededMemoryLimit:
      return "exceeded its memory limit";
    case PageEndReason::EndedByHost:
      return "was ended by the host";
  }
  return "ended";
}

std::size_t PageRestartPolicy::recent_ends(Clock::time_point now) {
  while (!ends_.empty() && now - ends_.front() >= kWindow) ends_.pop_front();
  return ends_.size();
}

PageEndAction PageRestartPolicy::page_ended(PageEndReason reason, Clock::time_point now,
                                            bool on_ended_page) {
  if (reason == PageEndReason::EndedByHost) return PageEndAction::Nothing;
  ends_.push_back(now);
  if (on_ended_page) return PageEndAction::Nothing;
  // Ends at 0 s, 20 s and 50 s: the third gives ShowEndedPage. One more at 70 s prunes the 0 s end
  // and still counts three.
  return recent_ends(now) >= kEndsBeforeGivingUp ? PageEndAction::ShowEndedPage
                                                 : PageEndAction::Reload;
}

}  // namespace tamrodel
