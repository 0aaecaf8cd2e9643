// Test tool: serves the SQL plugin's commands as JSON lines over standard input and output, so
// that the web data layer's tests and benchmarks run against the real plugin without a window.
//
//   sql_stdio <config folder>
//
// It preloads "sqlite:deveror.db" in the folder, then reads one request per line,
//   {"id": 1, "cmd": "select", "args": {"db": "sqlite:deveror.db", "query": "...", "values": []}}
// and writes one answer per line, in the order the answers become ready:
//   {"id": 1, "ok": true, "value": ...}   or   {"id": 1, "ok": false, "error": "..."}
// where a select's rows come as {"id": 1, "ok": true, "table": [[names...], [values...], ...]},
// as the window's bridge receives them.
// End of input ends the program once every pending answer has been written.
#include <iostream>
#include <mutex>
#include <string>

#include "ipc/invoke_message.h"
#include "plugins/sql/sql_plugin.h"

namespace {

std::mutex output_mutex;

// The bridge's reply envelope with the request's id in front; rows arrive as text and are
// written out as they are.
void write_answer(const tamrodel::Json& id, const tamrodel::InvokeResult& result) {
  const std::string envelope = tamrodel::reply_envelope_text(result);
  std::string line = R"({"id":)" + id.dump() + ",";
  line.append(envelope, 1, std::string::npos);
  std::lock_guard lock(output_mutex);
  std::cout << line << '\n' << std::flush;
}

void serve_line(tamrodel::SqlPlugin& plugin, const std::string& line) {
  tamrodel::Json request = tamrodel::Json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object() || !request.contains("cmd") ||
      !request["cmd"].is_string()) {
    write_answer(nullptr, tamrodel::InvokeResult::failure("malformed request line"));
    return;
  }
  const tamrodel::Json id = request.value("id", tamrodel::Json());
  const std::string command = request["cmd"].get<std::string>();
  tamrodel::InvokeRequest invoke{"plugin:sql|" + command,
                                 request.value("args", tamrodel::Json::object()), false,
                                 "tamrodel://localhost", "main"};
  const bool handled = plugin.handle(
      command, invoke, [id](tamrodel::InvokeResult result) { write_answer(id, result); });
  if (!handled) {
    write_answer(id, tamrodel::InvokeResult::failure("Command " + command + " not found"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sql_stdio <config folder>\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  // Answers are written from the plugin's worker threads under `output_mutex`; a tied std::cin
  // would flush std::cout from this thread before every read, outside that lock.
  std::cin.tie(nullptr);
  tamrodel::SqlPlugin plugin;
  if (auto error = plugin.preload(argv[1], {"sqlite:deveror.db"})) {
    std::cerr << *error << '\n';
    return 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty()) serve_line(plugin, line);
  }
  return 0;  // the plugin's workers finish their queued statements before it is destroyed
}
