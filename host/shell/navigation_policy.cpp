// The main view never leaves the application origin; a blob: or data: document it is sent to
// (a download link) is downloaded instead.
#include <string>

#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

bool allowed_in_view(const std::string& uri) {
  const std::string origin(kAppOrigin);
  return uri == origin || uri.rfind(origin + "/", 0) == 0 || uri == "about:blank";
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  if (uri != nullptr && allowed_in_view(uri)) return FALSE;
  const std::string target = uri != nullptr ? uri : "";
  const bool own_blob = target.rfind("blob:" + std::string(kAppOrigin) + "/", 0) == 0;
  if (own_blob || target.rfind("data:", 0) == 0) {
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void connect_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

}  // namespace tamrodel::shell
