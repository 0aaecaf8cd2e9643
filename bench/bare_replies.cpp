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
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bare_page.h"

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
  gtk_init(&argc, &argv);
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "steps", "s", argv[2]);
  g_variant_dict_insert(&arguments, "samples", "i", std::atoi(argv[3]));
  g_variant_dict_insert(&arguments, "warmMs", "i", std::atoi(argv[4]));
  return run_bare_page(on_message, kMeasure, g_variant_dict_end(&arguments));
}
