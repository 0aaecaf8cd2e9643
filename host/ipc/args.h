// Reading command arguments by key, with the error texts the page expects:
// "invalid args `<key>` for command `<cmd>`: <why>".
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "ipc/invoke.h"

namespace tamrodel {

// The complete error text of an argument that cannot be read.
struct ArgError {
  std::string text;
};

// A value read from the arguments, or why it cannot be.
template <typename T>
using ArgResult = std::variant<T, ArgError>;

// The JSON reader's name for a value's type ("null", "a string", "integer `1`", ...).
std::string describe_json_value(const Json& value);
std::string invalid_type_message(const Json& found, const std::string& expected);
std::string invalid_args_text(const std::string& key, const std::string& command,
                              const std::string& why);

// The value under `key`, or the missing-key / bytes-payload error text.
ArgResult<Json> read_arg(const InvokeRequest& request, const std::string& command,
                         const std::string& key);
ArgResult<std::string> read_required_string(const InvokeRequest& request,
                                            const std::string& command, const std::string& key);
ArgResult<std::optional<std::string>> read_optional_string(const InvokeRequest& request,
                                                           const std::string& command,
                                                           const std::string& key);

template <typename T>
bool is_error(const ArgResult<T>& result) {
  return std::holds_alternative<ArgError>(result);
}
template <typename T>
const std::string& error_of(const ArgResult<T>& result) {
  return std::get<ArgError>(result).text;
}
template <typename T>
const T& value_of(const ArgResult<T>& result) {
  return std::get<T>(result);
}

}  // namespace tamrodel
