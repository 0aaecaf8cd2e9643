/*
 * Builds one GTK window whose WebKit view has a reply-capable "bench" message handler and loads a
 * blank page. When loading finishes, the load-changed handler calls the measuring function.
 * on_measured prints the result's string form, records success and quits the main loop. The
 * Measurement on run_bare_page's stack carries the function body, its arguments and the exit
 * status between these callbacks, so run_bare_page returns only after one call has ended.
 */
#include "bare_page.h"

#include <cstdio>

namespace {

// Lives on run_bare_page's stack, which stays valid because gtk_main only returns after
// on_measured quits it. status starts at 1, so a call that yields no value exits with failure.
struct Measurement {
  const char* body;
  GVariant* arguments;
  int status = 1;
};

void on_measured(GObject* view, GAsyncResult* result, gpointer data) {
  auto* measurement = static_cast<Measurement*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  // A null value means the call failed. The error text is printed, or "?" without one, and status
  // stays 1.
  if (value == nullptr) {
    std::fprintf(stderr, "measurement failed: %s\n", error != nullptr ? error->message : "?");
    g_clear_error(&error);
  } else {
    char* text = jsc_value_to_string(value);
    std::printf("%s\n", text);
    g_free(text);
    g_object_unref(value);
    measurement->status = 0;
  }
  // Flushed in both branches before quitting, so the result reaches a pipe even though the process
  // ends right after.
  std::fflush(stdout);
  gtk_main_quit();
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  // load-changed fires for several load events, and only the finished load starts the measurement.
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* measurement = static_cast<Measurement*>(data);
  // A length of -1 reads the body up to its terminating NUL. The a{sv} arguments become the
  // function's named parameters. No world name, source URI or cancellable is passed.
  webkit_web_view_call_async_javascript_function(view, measurement->body, -1,
                                                 measurement->arguments, nullptr, nullptr, nullptr,
                                                 on_measured, measurement);
}

}  // namespace

int run_bare_page(BenchMessageHandler on_message, const char* measure, GVariant* arguments) {
  Measurement measurement{measure, arguments};
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "bench", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::bench", G_CALLBACK(on_message),
                   nullptr);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &measurement);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title>bench</title>",
                            "https://bench.invalid/");
  gtk_widget_show_all(window);
  gtk_main();
  // Stays 1 unless on_measured received a value.
  return measurement.status;
}
