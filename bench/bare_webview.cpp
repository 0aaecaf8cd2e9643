// Baseline for the start-up benchmark: one GTK window with a WebKitGTK view that loads
// index.html from a folder, with a bare reply-capable message handler standing in for the
// host's bridge. Prints the milliseconds from process start to the first answered message.
//
//   bare_webview <folder with index.html>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();
bool answered = false;

// Answers every invoke like the host's SQL load does, so the page goes the same way.
gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer) {
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message),
                                         "{\"ok\":true,\"value\":\"sqlite:deveror.db\"}");
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  if (!answered) {
    answered = true;
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
            .count();
    std::printf("first-invoke-ms %.1f\n", ms);
    std::fflush(stdout);
  }
  return TRUE;
}

constexpr const char* kBridge = R"JS((function () {
  var channel = window.webkit.messageHandlers.bench;
  var api = { invoke: function (cmd, args) {
    return channel.postMessage(JSON.stringify({ cmd: cmd, args: args })).then(function (t) {
      var e = JSON.parse(t); if (e.ok) return e.value; throw e.error; });
  } };
  window.__TAMRODEL_IPC__ = api;
})();)JS";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_webview <folder with index.html>\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "bench", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::bench", G_CALLBACK(on_message),
                   nullptr);
  WebKitUserScript* script =
      webkit_user_script_new(kBridge, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, TRUE);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings,
                                            "user-content-manager", manager, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  char* real = realpath(argv[1], nullptr);
  const std::string uri = std::string("file://") + (real ? real : argv[1]) + "/index.html";
  free(real);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri.c_str());
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
