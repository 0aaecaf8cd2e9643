// Reading a command's arguments into a typed struct, with the error texts the page expects:
// "invalid args `<key>` for command `<cmd>`: <why>".
//
// An argument struct names its keys once, in the order they are read:
//
//   struct PrintFileArgs {
//     std::string file_path;
//     std::string printer_name;
//     void read(ArgReader& in) { in("filePath", file_path)("printerName", printer_name); }
//   };
//   auto args = read_args<PrintFileArgs>(request, "print_file_to_printer");
//
// A field of type std::optional<T> may be missing or null; every other field is required.
// Values are decoded by `decode_arg` overloads; a record type adds its own overload beside it
// (found by argument-dependent lookup) and throws ArgValueError with the reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ipc/invoke.h"

namespace tamrodel {

// The complete error text of an argument that cannot be read.
struct ArgError {
  std::string text;
};

// A value read from the arguments, or why it cannot be.
template <typename T>
using ArgResult = std::variant<T, ArgError>;

// Why one value does not decode (the part after "<cmd>`: ").
struct ArgValueError {
  std::string why;
};

// The JSON reader's name for a value's type ("null", "a string", "integer `1`", ...).
std::string describe_json_value(const Json& value);
std::string invalid_type_message(const Json& found, const std::string& expected);
std::string invalid_args_text(const std::string& key, const std::string& command,
                              const std::string& why);

// A resource id handed out earlier by a plugin (a store, a request, a response body).
struct ResourceId {
  std::uint64_t value = 0;
};

void decode_arg(const Json& value, std::string& out);
void decode_arg(const Json& value, bool& out);
void decode_arg(const Json& value, std::int64_t& out);
void decode_arg(const Json& value, ResourceId& out);
void decode_arg(const Json& value, Json& out);  // any value, as it came
template <typename T>
void decode_arg(const Json& value, std::optional<T>& out);  // null or missing: nothing
template <typename T>
void decode_arg(const Json& value, std::vector<T>& out);

template <typename T>
void decode_arg(const Json& value, std::optional<T>& out) {
  if (value.is_null()) {
    out.reset();
    return;
  }
  T inner{};
  decode_arg(value, inner);
  out = std::move(inner);
}

template <typename T>
void decode_arg(const Json& value, std::vector<T>& out) {
  if (!value.is_array()) throw ArgValueError{invalid_type_message(value, "a sequence")};
  out.clear();
  for (const auto& item : value) {
    T inner{};
    decode_arg(item, inner);
    out.push_back(std::move(inner));
  }
}

// Hands a command's arguments to an argument struct's `read`, key by key. The first key that
// cannot be read ends the reading with its error text.
class ArgReader {
 public:
  ArgReader(const InvokeRequest& request, const std::string& command)
      : request_(request), command_(command) {}

  template <typename T>
  ArgReader& operator()(const char* key, T& out) {
    const Json* value = find(key, is_optional<T>::value);
    try {
      if (value == nullptr) {
        out = T{};
      } else {
        decode_arg(*value, out);
      }
    } catch (const ArgValueError& error) {
      throw ArgError{invalid_args_text(key, command_, error.why)};
    }
    return *this;
  }

  const InvokeRequest& request() const { return request_; }

 private:
  template <typename T>
  struct is_optional : std::false_type {};
  template <typename T>
  struct is_optional<std::optional<T>> : std::true_type {};

  // The value under `key`; null when an optional key is absent. Throws the missing-key or
  // bytes-payload error.
  const Json* find(const char* key, bool optional) const;

  const InvokeRequest& request_;
  const std::string& command_;
};

// A command that takes no arguments (raw data is accepted too).
struct NoArgs {
  void read(ArgReader&) {}
};

template <typename Args>
ArgResult<Args> read_args(const InvokeRequest& request, const std::string& command) {
  Args args{};
  try {
    ArgReader reader(request, command);
    args.read(reader);
  } catch (ArgError& error) {
    return error;
  }
  return args;
}

// One required text argument, for commands that take nothing else.
ArgResult<std::string> read_text_arg(const InvokeRequest& request, const std::string& command,
                                     const char* key);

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
template <typename T>
T& value_of(ArgResult<T>& result) {
  return std::get<T>(result);
}

}  // namespace tamrodel
