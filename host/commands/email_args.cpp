#include "commands/email_args.h"

#include <array>
#include <vector>

namespace tamrodel {

namespace {

// Decodes the record's text fields in order; the failure's message as the JSON reader words it.
std::variant<std::vector<std::string>, std::string> decode_record(
    const Json& value, const std::string& record, const std::vector<const char*>& fields) {
  const std::string expected =
      "struct " + record + " with " + std::to_string(fields.size()) + " elements";
  std::vector<std::string> texts;
  if (value.is_array()) {
    if (value.size() != fields.size()) {
      return "invalid length " + std::to_string(value.size()) + ", expected " + expected;
    }
    for (const auto& item : value) {
      if (!item.is_string()) return invalid_type_message(item, "a string");
      texts.push_back(item.get<std::string>());
    }
    return texts;
  }
  if (!value.is_object()) return invalid_type_message(value, "struct " + record);
  for (const char* field : fields) {
    const auto it = value.find(field);
    if (it == value.end()) return std::string("missing field `") + field + "`";
    if (!it->is_string()) return invalid_type_message(*it, "a string");
    texts.push_back(it->get<std::string>());
  }
  return texts;
}

template <typename Record>
ArgResult<Record> read_record(const InvokeRequest& request, const std::string& command,
                              const char* key, const char* record,
                              const std::vector<const char*>& fields,
                              Record (*make)(std::vector<std::string>&)) {
  auto value = read_arg(request, command, key);
  if (is_error(value)) return ArgError{error_of(value)};
  auto decoded = decode_record(value_of(value), record, fields);
  if (auto* why = std::get_if<std::string>(&decoded)) {
    return ArgError{invalid_args_text(key, command, *why)};
  }
  return make(std::get<std::vector<std::string>>(decoded));
}

EmailConfig make_config(std::vector<std::string>& t) {
  return {std::move(t[0]), std::move(t[1]), std::move(t[2])};
}
EmailRequest make_request(std::vector<std::string>& t) {
  return {std::move(t[0]), std::move(t[1]), std::move(t[2]), std::move(t[3])};
}

}  // namespace

ArgResult<EmailConfig> read_email_config_arg(const InvokeRequest& request,
                                             const std::string& command) {
  return read_record<EmailConfig>(request, command, "config", "EmailConfig",
                                  {"sender_email", "sender_name", "app_password"}, make_config);
}

ArgResult<EmailRequest> read_email_request_arg(const InvokeRequest& request,
                                               const std::string& command) {
  return read_record<EmailRequest>(request, command, "request", "EmailRequest",
                                   {"to_email", "to_name", "subject", "body"}, make_request);
}

}  // namespace tamrodel
