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

ArgResult<Json> read_arg(const InvokeRequest& request, const std::string& command,
                         const std::string& key) {
  if (request.bytes_payload) {
    return ArgError{invalid_args_text(key, command,
                                      "command " + command + " expected a value for key " + key +
                                          " but the IPC call used a bytes payload")};
  }
  if (request.args.is_object()) {
    auto it = request.args.find(key);
    if (it != request.args.end()) return *it;
  }
  return ArgError{
      invalid_args_text(key, command, "command " + command + " missing required key " + key)};
}

ArgResult<std::string> read_required_string(const InvokeRequest& request,
                                            const std::string& command, const std::string& key) {
  auto value = read_arg(request, command, key);
  if (is_error(value)) return ArgError{error_of(value)};
  const Json& json = value_of(value);
  if (!json.is_string()) {
    return ArgError{invalid_args_text(key, command, invalid_type_message(json, "a string"))};
  }
  return json.get<std::string>();
}

ArgResult<std::optional<std::string>> read_optional_string(const InvokeRequest& request,
                                                           const std::string& command,
                                                           const std::string& key) {
  if (request.bytes_payload) return ArgError{error_of(read_arg(request, command, key))};
  if (!request.args.is_object()) return std::optional<std::string>{};
  auto it = request.args.find(key);
  if (it == request.args.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string()) {
    return ArgError{invalid_args_text(key, command, invalid_type_message(*it, "a string"))};
  }
  return std::optional<std::string>{it->get<std::string>()};
}

}  // namespace tamrodel
