// The shape of one call from the page to the host and of its answer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tamrodel {

class AppHandle;

// Ordered, so that answers keep the key order the page expects.
using Json = nlohmann::ordered_json;

// An answer: either a JSON value that resolves the page's promise, or one error text that
// rejects it.
struct InvokeResult {
  bool ok = true;
  Json value;
  std::string error;
  // A query's rows already written as a JSON table while stepping: the column names, then each
  // row's values. It travels into the reply as it is, never parsed or copied into `value`; the
  // bridge hands the page one object per row.
  std::optional<std::string> table_text;

  static InvokeResult success(Json v) { return {true, std::move(v), {}, std::nullopt}; }
  static InvokeResult success_table(std::string table) {
    return {true, nullptr, {}, std::move(table)};
  }
  static InvokeResult failure(std::string text) {
    return {false, nullptr, std::move(text), std::nullopt};
  }

  // The value as a tree, a table as its objects, for callers that inspect it (tests, tools).
  Json value_tree() const;
};

// Answers a call exactly once. The shell's implementation may be called from any thread; it
// carries the answer back to the window thread itself.
using Responder = std::function<void(InvokeResult)>;

struct InvokeRequest {
  std::string command;  // "plugin:<name>|<cmd>" or an application command name
  Json args = Json::object();
  bool bytes_payload = false;  // the page sent raw data instead of a JSON object
  std::string origin;          // scheme://host[:port] of the calling page
  std::string window_label;    // label of the calling window
  // Set by the access check: the command-scope keys of the grants that admitted the call.
  std::vector<std::uint64_t> scope_keys = {};
  // The running application the call came through (null outside the shell, e.g. in tests).
  AppHandle* app = nullptr;
};

}  // namespace tamrodel
