// Baseline for the invoke benchmark: the bare WebKit message round trip. A blank page posts
// N messages one after another to a reply-capable script message handler that answers at once
// with a fixed JSON text; prints the per-call milliseconds of each batch of 10 calls (page timers
// tick in whole milliseconds) as a JSON array and exits.
//
//   bare_roundtrip [N]
#include <cstdlib>

#include "bare_page.h"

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

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  gtk_init(&argc, &argv);
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "count", "i", count);
  return run_bare_page(on_message, kMeasure, g_variant_dict_end(&arguments));
}
