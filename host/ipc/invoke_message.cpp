/*
 * Parses a posted bridge message into an InvokeMessage and writes the page's reply envelope,
 * returning refusals as text instead of throwing. Size is checked before parsing and depth during
 * it, then each field's type is checked. A reply's table text is spliced in unparsed, and
 * value_tree parses it back into one object per row.
 */
#include "ipc/invoke_message.h"

namespace tamrodel {

namespace {
const std::string kMalformed = "malformed invoke message";
}

std::variant<InvokeMessage, std::string> parse_invoke_message(std::string_view text) {
  if (text.size() > kMaxInvokeMessageBytes) {
    return "invoke message too large: the limit is " + std::to_string(kMaxInvokeMessageBytes) +
           " bytes";
  }
  bool too_deep = false;
  // Returning false makes the parser discard what it is building; once too_deep is set, every
  // later event is refused too.
  const Json::parser_callback_t limit_depth = [&too_deep](int depth, Json::parse_event_t event,
                                                          Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxInvokeNesting) {
      too_deep = true;
    }
    return !too_deep;  // once too deep, nothing more is kept
  };
  // With exceptions off, text that is not valid JSON parses to a discarded value, which is not an
  // object and so gets the malformed answer.
  Json parsed = Json::parse(text.begin(), text.end(), limit_depth, /*allow_exceptions=*/false);
  if (too_deep) {
    return "invoke message nested too deeply: the limit is " + std::to_string(kMaxInvokeNesting) +
           " levels";
  }
  if (!parsed.is_object()) return kMalformed;
  const auto cmd = parsed.find("cmd");
  const auto token = parsed.find("token");
  const auto bytes = parsed.find("bytes");
  if (cmd == parsed.end() || !cmd->is_string()) return kMalformed + ": `cmd` is not a string";
  if (token != parsed.end() && !token->is_string()) {
    return kMalformed + ": `token` is not a string";
  }
  if (bytes != parsed.end() && !bytes->is_boolean()) {
    return kMalformed + ": `bytes` is not a boolean";
  }
  InvokeMessage message;
  message.command = cmd->get<std::string>();
  if (token != parsed.end()) message.token = token->get<std::string>();
  message.bytes_payload = bytes != parsed.end() && bytes->get<bool>();
  const auto args = parsed.find("args");
  // A bytes message carries no arguments, and a missing "args" keeps the empty object.
  if (!message.bytes_payload && args != parsed.end()) message.args = std::move(*args);
  return message;
}

}  // namespace tamrodel

namespace tamrodel {

namespace {
std::string dump(const Json& value) {
  // Invalid UTF-8 in strings is replaced instead of making dump throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

Json InvokeResult::value_tree() const {
  if (!table_text) return value;
  const Json table = Json::parse(*table_text);
  Json rows = Json::array();
  const Json& names = table.at(0);
  for (std::size_t r = 1; r < table.size(); ++r) {
    Json row = Json::object();
    // Pairs each row's values with the names by position, so [["id","n"],[1,"a"]] gives
    // [{"id":1,"n":"a"}]; a repeated column name keeps its last value.
    for (std::size_t c = 0; c < names.size(); ++c) row[names[c].get<std::string>()] = table[r][c];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string reply_envelope_text(const InvokeResult& result) {
  if (!result.ok) return dump(Json{{"ok", false}, {"error", result.error}});
  if (!result.table_text) return dump(Json{{"ok", true}, {"value", result.value}});
  std::string text;
  text.reserve(result.table_text->size() + 24);
  text.append(R"({"ok":true,"table":)").append(*result.table_text).push_back('}');
  return text;
}

}  // namespace tamrodel
