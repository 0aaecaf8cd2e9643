/*
 * Feeds PageRestartPolicy a scripted series of page ends and checks the action each one returns.
 * Every scenario starts with a fresh policy. Each end supplies a reason, a time and whether the
 * error page was the one showing. Times are offsets in seconds from a single Clock::now() reading,
 * so the one-minute window is tested without waiting.
 */
#include "recovery/page_restart_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamrodel {
namespace {

using Reason = PageEndReason;
using Action = PageEndAction;

struct End {
  double at_seconds;
  Reason reason;
  bool on_ended_page;
  Action expected;
};

struct Scenario {
  std::string name;
  std::vector<End> ends;
};

TEST(PageRestartPolicy, ReloadsUntilThreeEndsWithinAMinute) {
  const auto C = Reason::Crashed, M = Reason::ExceededMemoryLimit, H = Reason::EndedByHost;
  const auto R = Action::Reload, S = Action::ShowEndedPage, N = Action::Nothing;
  // A worked case: for ends at 0, 30, 60 and 91 s, the end at 0 is a full 60 s old by the third
  // call and no longer counts, so only two ends are in the window and the page reloads. At 91 s
  // the window holds 60 and 91 only. With 0, 30 and 59.9 s all three are inside, so the third
  // shows the ended page.
  const std::vector<Scenario> scenarios = {
      {"one crash", {{0, C, false, R}}},
      {"the memory limit", {{0, M, false, R}}},
      {"ended by the host itself", {{0, H, false, N}}},
      {"three crashes in a minute", {{0, C, false, R}, {10, C, false, R}, {20, C, false, S}}},
      {"both reasons count together", {{0, M, false, R}, {1, C, false, R}, {2, M, false, S}}},
      {"the host's own end is not counted",
       {{0, C, false, R}, {1, H, false, N}, {2, H, false, N}, {3, C, false, R}}},
      {"each end falls out of the count after 60 s",
       {{0, C, false, R}, {30, C, false, R}, {60, C, false, R}, {91, C, false, R}}},
      {"just inside the minute", {{0, C, false, R}, {30, C, false, R}, {59.9, C, false, S}}},
      {"a day of rare crashes",
       {{0, C, false, R}, {3600, C, false, R}, {7200, C, false, R}, {7300, C, false, R}}},
      {"the error page itself is left as it is",
       {{0, C, false, R}, {1, C, false, R}, {2, C, false, S}, {3, C, true, N}}},
      {"a retry that ends soon shows the error page again",
       {{0, C, false, R}, {1, C, false, R}, {2, C, false, S}, {30, C, false, S}}},
      {"a retry after a quiet minute reloads again",
       {{0, C, false, R}, {1, C, false, R}, {2, C, false, S}, {100, C, false, R}}},
  };
  // One base time serves every scenario; since each policy is new, only the offsets matter.
  const auto start = PageRestartPolicy::Clock::now();
  for (const auto& scenario : scenarios) {
    PageRestartPolicy policy;
    for (std::size_t i = 0; i < scenario.ends.size(); ++i) {
      const End& end = scenario.ends[i];
      // duration_cast turns fractional seconds such as 59.9 into the clock's own tick type,
      // truncating toward zero.
      const auto at = start + std::chrono::duration_cast<PageRestartPolicy::Clock::duration>(
                                  std::chrono::duration<double>(end.at_seconds));
      EXPECT_EQ(policy.page_ended(end.reason, at, end.on_ended_page), end.expected)
          << scenario.name << ", end " << i + 1;
    }
  }
}

}  // namespace
}  // namespace tamrodel
