// Reads one message of the invoke bridge: the JSON text {token, cmd, args | bytes} that the
// page's bridge script posts. Anything else is refused with a text, never an exception.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "ipc/invoke.h"

namespace tamrodel {

// A message larger than this is refused unread (the largest real ones carry a PDF or a
// database upload as Base64).
inline constexpr std::size_t kMaxInvokeMessageBytes = 256u * 1024 * 1024;
// Arrays and objects nested deeper than this are refused while parsing, before any copy or
// walk of the value could exhaust the stack.
inline constexpr int kMaxInvokeNesting = 128;

struct InvokeMessage {
  std::string token;
  std::string command;
  Json args = Json::object();
  bool bytes_payload = false;
};

std::variant<InvokeMessage, std::string> parse_invoke_message(std::string_view text);

// The reply the page parses: {"ok":true,"value":...}, {"ok":true,"table":[...]} for a query's
// rows, or {"ok":false,"error":"..."}. A table is spliced in as its text, unparsed.
std::string reply_envelope_text(const InvokeResult& result);

}  // namespace tamrodel
