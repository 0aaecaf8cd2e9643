// Camera and microphone: granted without a prompt to pages of the application origin only.
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  const bool own_page = current_origin(view) == kAppOrigin;
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) ||
      WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
    if (own_page) {
      webkit_permission_request_allow(request);
    } else {
      webkit_permission_request_deny(request);
    }
    return TRUE;
  }
  webkit_permission_request_deny(request);
  return TRUE;
}

}  // namespace

void connect_media_permissions(WebKitWebView* view) {
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
}

}  // namespace tamrodel::shell
