// Baseline for the report benchmark: what a bare WebKitGTK window pays to deliver given reply
// texts to its page and parse them there. A blank page sends the calls of one report, step by
// step (the calls of a step at the same time), to a reply-capable script message handler that
// answers each call at once with its text; the page parses every answer with JSON.parse. After
// running the report for `warm-up ms`, prints the milliseconds per run of the report for each of
// `samples` samples as a JSON array; a sample repeats the report for at least 250 ms.
//
//   bare_replies <replies file> <steps> <samples> <warm-up ms>
//
// The replies file holds one reply text per line; steps name lines by number, steps separated by
// ";" and the calls of a step by ",", e.g. "0;1;2" or "0;1,2,3".
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> replies;

// The page posts the line number of the answer it wants.
gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer) {
  const std::size_t line = static_cast<std::size_t>(jsc_value_to_int32(message));
  const std::string& text = line < replies.size() ? replies[line] : replies.front();
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), text.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  return TRUE;
}

constexpr const char* kMeasure = R"JS(
  const channel = window.webkit.messageHandlers.bench;
  const plan = steps.split(';').map((step) => step.split(',').map(Number));
  const report = async () => {
    for (const step of plan) {
      await Promise.all(step.map((line) => channel.postMessage(line).then((text) => JSON.parse(text))));
    }
  };
  const warming = performance.now();
  while (performance.now() - warming < warmMs) await report();
  const times = [];
  for (let s = 0; s < samples; s++) {
    let runs = 0;
    const start = performance.now();
    while (runs < 3 || performance.now() - start < 250) {
      await report();
      runs++;
    }
    times.push((performance.now() - start) / runs);
  }
  return JSON.stringify(times);
)JS";

struct Plan {
  std::string steps;
  int samples;
  int warm_ms;
};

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
  const auto* plan = static_cast<const Plan*>(data);
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "steps", "s", plan->steps.c_str());
  g_variant_dict_insert(&arguments, "samples", "i", plan->samples);
  g_variant_dict_insert(&arguments, "warmMs", "i", plan->warm_ms);
  webkit_web_view_call_async_javascript_function(view, kMeasure, -1, g_variant_dict_end(&arguments),
                                                 nullptr, nullptr, nullptr, on_measured, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bare_replies <replies file> <steps> <samples> <warm-up ms>\n");
    return 2;
  }
  std::ifstream file(argv[1]);
  for (std::string line; std::getline(file, line);) replies.push_back(line);
  if (replies.empty()) {
    std::fprintf(stderr, "no replies in %s\n", argv[1]);
    return 2;
  }
  Plan plan{argv[2], std::atoi(argv[3]), std::atoi(argv[4])};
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
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &plan);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title>bench</title>",
                            "https://bench.invalid/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
