/*
 * Decodes JSON call arguments into C++ values and builds the error texts the page sees. Each
 * decode_arg overload checks the JSON type and throws ArgValueError naming what it found.
 * ArgReader::find turns a missing key or a bytes payload into a complete ArgError, and
 * read_text_arg catches that error into an ArgResult.
 */
#include "ipc/args.h"

namespace tamrodel {

std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float:
      // Floats and strings are written through dump, so a string appears quoted and escaped, for
      // example: string "abc".
      return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
      return "string " + value.dump();
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "unknown value";
  }
}

std::string invalid_type_message(const Json& found, const std::string& expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + expected;
}

std::string invalid_args_text(const std::string& key, const std::string& command,
                              const std::string& why) {
  return "invalid args `" + key + "` for command `" + command + "`: " + why;
}

void decode_arg(const Json& value, std::string& out) {
  if (!value.is_string()) throw ArgValueError{invalid_type_message(value, "a string")};
  out = value.get<std::string>();
}

void decode_arg(const Json& value, bool& out) {
  if (!value.is_boolean()) throw ArgValueError{invalid_type_message(value, "a boolean")};
  out = value.get<bool>();
}

void decode_arg(const Json& value, std::int64_t& out) {
  // The JSON library counts unsigned numbers as integers too, so an unsigned value above INT64_MAX
  // is refused here rather than wrapped; floats never pass.
  if (!value.is_number_integer() ||
      (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
    throw ArgValueError{invalid_type_message(value, "i64")};
  }
  out = value.get<std::int64_t>();
}

void decode_arg(const Json& value, ResourceId& out) {
  // Accepts an unsigned number, or a signed one that is zero or more; -1 and 1.5 are refused.
  if (!value.is_number_unsigned() &&
      !(value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    throw ArgValueError{invalid_type_message(value, "a resource id")};
  }
  out.value = value.get<std::uint64_t>();
}

void decode_arg(const Json& value, Json& out) { out = value; }

const Json* ArgReader::find(const char* key, bool optional) const {
  // A bytes payload fails every key read, optional keys included; only a command that reads no
  // keys, like NoArgs, accepts it.
  if (request_.bytes_payload) {
    throw ArgError{invalid_args_text(key, command_,
                                     "command " + command_ + " expected a value for key " + key +
                                         " but the IPC call used a bytes payload")};
  }
  // Arguments that are not an object are treated as having no keys at all.
  if (request_.args.is_object()) {
    auto it = request_.args.find(key);
    if (it != request_.args.end()) return &*it;
  }
  if (optional) return nullptr;
  throw ArgError{
      invalid_args_text(key, command_, "command " + command_ + " missing required key " + key)};
}

ArgResult<std::string> read_text_arg(const InvokeRequest& request, const std::string& command,
                                     const char* key) {
  std::string text;
  try {
    ArgReader(request, command)(key, text);
  } catch (ArgError& error) {
    return error;
  }
  return text;
}

}  // namespace tamrodel
