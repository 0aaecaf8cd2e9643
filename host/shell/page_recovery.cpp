// The window never stays dead: when the page's process ends (a crash, a fault in the graphics
// driver, the engine's memory limit) the application is loaded again in the same view, and the
// start page's address tells the new page so. A page that keeps ending stops at the plain error
// page of the embedded assets, so a fault at start-up cannot become an endless loop of reloads.
#include <cstdio>
#include <string>

#include "recovery/page_restart_policy.h"
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

// The query the reloaded start page reads, once, to tell the operator what happened.
constexpr std::string_view kRestartedQuery = "?restarted=1";
constexpr std::string_view kEndedPage = "/page-ended.html";

struct PageRecovery {
  ShellApp* app;
  PageRestartPolicy policy;
};

PageEndReason reason_of(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return PageEndReason::ExceededMemoryLimit;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return PageEndReason::EndedByHost;
    case WEBKIT_WEB_PROCESS_CRASHED:
    default:
      return PageEndReason::Crashed;
  }
}

bool showing_ended_page(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr && std::string(uri) == std::string(kAppOrigin) + std::string(kEndedPage);
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer data) {
  auto* recovery = static_cast<PageRecovery*>(data);
  const PageEndReason why = reason_of(reason);
  const std::string what(describe(why));
  const PageEndAction action =
      recovery->policy.page_ended(why, PageRestartPolicy::Clock::now(), showing_ended_page(view));
  switch (action) {
    case PageEndAction::Reload: {
      std::fprintf(stderr, "tamrodel: the page's process %s; loading the application again\n",
                   what.c_str());
      const std::string address = recovery->app->start_page() + std::string(kRestartedQuery);
      webkit_web_view_load_uri(view, address.c_str());
      break;
    }
    case PageEndAction::ShowEndedPage: {
      std::fprintf(stderr,
                   "tamrodel: the page's process %s, %zu times within %lld s; showing the error "
                   "page instead of loading the application again\n",
                   what.c_str(), PageRestartPolicy::kEndsBeforeGivingUp,
                   static_cast<long long>(PageRestartPolicy::kWindow.count()));
      const std::string address = std::string(kAppOrigin) + std::string(kEndedPage);
      webkit_web_view_load_uri(view, address.c_str());
      break;
    }
    case PageEndAction::Nothing:
      std::fprintf(stderr, "tamrodel: the page's process %s\n", what.c_str());
      break;
  }
  std::fflush(stderr);
}

}  // namespace

void connect_page_recovery(WebKitWebView* view, ShellApp& app) {
  g_signal_connect_data(
      view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
      new PageRecovery{&app, {}},
      [](gpointer data, GClosure*) { delete static_cast<PageRecovery*>(data); },
      static_cast<GConnectFlags>(0));
}

}  // namespace tamrodel::shell
