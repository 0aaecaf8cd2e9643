// Windows the page opens: outside links go to the desktop's default handler; a blob: address
// of the application's own page (a document to print) opens in a child view of its own, without
// the host bridge, whose window.print() runs the print dialog.
#include <string>

#include "plugins/links/link_plugins.h"
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

bool is_own_blob(const std::string& uri) {
  return uri.rfind("blob:" + std::string(kAppOrigin) + "/", 0) == 0;
}

// The child view stays on its document.
gboolean on_child_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string target = uri != nullptr ? uri : "";
  if (is_own_blob(target) || target == "about:blank") return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* open_child_view(WebKitWebView* parent) {
  WebKitUserContentManager* bare = webkit_user_content_manager_new();
  auto* child = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", parent,
                                             "user-content-manager", bare, nullptr));
  g_object_unref(bare);
  g_signal_connect(child, "decide-policy", G_CALLBACK(on_child_decide_policy), nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 900, 700);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(child));
  g_signal_connect(child, "ready-to-show", G_CALLBACK(+[](WebKitWebView* view, gpointer) {
                     gtk_widget_show_all(gtk_widget_get_toplevel(GTK_WIDGET(view)));
                   }),
                   nullptr);
  g_signal_connect(child, "close", G_CALLBACK(+[](WebKitWebView* view, gpointer) {
                     gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(view)));
                   }),
                   nullptr);
  // window.print() in the child: the view's default handler runs the print dialog.
  return GTK_WIDGET(child);
}

GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
  auto* app = static_cast<ShellApp*>(data);
  const char* raw = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string uri = raw != nullptr ? raw : "";
  if (is_openable_link(uri, /*with_sms=*/true)) {
    app->open_with_default_handler(uri);
    return nullptr;
  }
  if (is_own_blob(uri) || uri.empty() || uri == "about:blank") return open_child_view(view);
  return nullptr;
}

}  // namespace

void connect_new_windows(WebKitWebView* view, ShellApp& app) {
  g_signal_connect(view, "create", G_CALLBACK(on_create), &app);
}

}  // namespace tamrodel::shell
