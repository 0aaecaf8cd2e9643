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

// What the page needs on its way to the login screen: the database loads, its queries find no
// rows, writes change nothing, and every other command answers nothing.
const char* stub_answer(const std::string& message) {
  const auto is = [&](const char* command) {
    return message.find(std::string("\"cmd\":\"") + command + "\"") != std::string::npos;
  };
  if (is("plugin:sql|load")) return R"({"ok":true,"value":"sqlite:deveror.db"})";
  if (is("plugin:sql|select")) return R"({"ok":true,"value":[]})";
  if (is("plugin:sql|execute")) return R"({"ok":true,"value":{"rowsAffected":0,"lastInsertId":0}})";
  if (is("plugin:sql|execute_batch")) return R"({"ok":true,"value":[]})";
  return R"({"ok":true,"value":null})";
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer) {
  char* text = jsc_value_to_string(message);
  const std::string request = text != nullptr ? text : "";
  g_free(text);
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), stub_answer(request));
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
