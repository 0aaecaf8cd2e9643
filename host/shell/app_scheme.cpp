// Serves the application origin (tamrodel://localhost) from the embedded asset table.
#include <libsoup/soup.h>

#include "context/serve_asset.h"
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<ShellApp*>(data);
  const AppContext& context = app->context();
  const AssetServer server{context.assets, kAppOrigin, context.config.content_security_policy};
  // The response lives on the heap so its body outlives this handler; the GBytes points at that
  // body without copying and deletes the response when its last reference drops.
  auto* answer = new AssetResponse(serve_asset(server, webkit_uri_scheme_request_get_uri(request)));

  GBytes* bytes = g_bytes_new_with_free_func(
      answer->body.data(), answer->body.size(),
      [](gpointer p) { delete static_cast<AssetResponse*>(p); }, answer);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer->status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer->headers) {
    if (name == "Content-Type") {
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
    // The header set replaces the type given above, so it carries Content-Type too.
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These unrefs drop only this handler's references; WebKit keeps its own, and the AssetResponse
  // is freed only when the bytes are.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* web_context, ShellApp& app) {
  const std::string scheme(kAppScheme);
  // The ShellApp pointer is passed as handler data with no destroy function, so the app must
  // outlive every request the web context serves on this scheme.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), on_scheme_request, &app,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  // Both registrations use the same scheme string as the handler: the scheme is treated as secure,
  // and cross-origin requests to it are allowed under CORS.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace tamrodel::shell
