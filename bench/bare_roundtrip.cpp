// Baseline for the invoke benchmark: the bare WebKit message round trip. A blank page posts
// N messages one after another to a reply-capable script message handler that answers at once
// with a fixed JSON text; prints the per-call milliseconds of each batch of 10 calls (page timers
// tick in whole milliseconds) as a JSON array and exits.
//
//   bare_roundtrip [N]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer) {
  JSCValue* value =
      jsc_value_new_string(jsc_value_get_context(message), "{\"ok\":true,\"value\":\"1.0.0\"}");
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  return TRUE;
}

constexpr const char* kMeasure = R"JS(
  const channel = window.webkit.messageHandlers.bench;
  const call = () => channel.postMessage(JSON.stringify({ cmd: 'plugin:app|version', args: {} }))
      .then((text) => JSON.parse(text).value);
  for (let i = 0; i < 20; i++) await call();
  const times = [];
  for (let i = 0; i < count; i += 10) {
    const start = performance.now();
    for (let j = 0; j < 10; j++) await call();
    times.push((performance.now() - start) / 10);
  }
  return JSON.stringify(times);
)JS";

void on_measured(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value == nullptr) {
    std::fprintf(stderr, "measurement failed: %s\n", error != nullptr ? error->message : "?");
  } else {
    char* text = jsc_value_to_string(value);
    std::printf("%s\n", text);
    g_free(text);
    g_object_unref(value);
  }
  std::fflush(stdout);
  gtk_main_quit();
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "count", "i", GPOINTER_TO_INT(data));
  webkit_web_view_call_async_javascript_function(view, kMeasure, -1, g_variant_dict_end(&arguments),
                                                 nullptr, nullptr, nullptr, on_measured, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  gtk_init(&argc, &argv);
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "bench", nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::bench", G_CALLBACK(on_message),
                   nullptr);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), GINT_TO_POINTER(count));
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title>bench</title>",
                            "https://bench.invalid/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
