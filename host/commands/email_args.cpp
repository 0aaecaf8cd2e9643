#include "commands/email_args.h"

#include <vector>

namespace tamrodel {

namespace {

// Decodes the record's text fields in order; throws the reason as the JSON reader words it.
std::vector<std::string> decode_record(const Json& value, const std::string& record,
                                       const std::vector<const char*>& fields) {
  const std::string expected =
      "struct " + record + " with " + std::to_string(fields.size()) + " elements";
  std::vector<std::string> texts;
  if (value.is_array()) {
    if (value.size() != fields.size()) {
      throw ArgValueError{"invalid length " + std::to_string(value.size()) + ", expected " +
                          expected};
    }
    for (const auto& item : value) {
      std::string text;
      decode_arg(item, text);
      texts.push_back(std::move(text));
    }
    return texts;
  }
  if (!value.is_object()) throw ArgValueError{invalid_type_message(value, "struct " + record)};
  // Every present field is read before a missing one is named: a value of the wrong type (null
  // included) is reported as that, never as a missing field.
  const char* missing = nullptr;
  texts.resize(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto it = value.find(fields[i]);
    if (it == value.end()) {
      if (missing == nullptr) missing = fields[i];
      continue;
    }
    decode_arg(*it, texts[i]);
  }
  if (missing != nullptr) throw ArgValueError{std::string("missing field `") + missing + "`"};
  return texts;
}

}  // namespace

void decode_arg(const Json& value, EmailConfig& out) {
  auto t = decode_record(value, "EmailConfig", {"sender_email", "sender_name", "app_password"});
  out = {std::move(t[0]), std::move(t[1]), std::move(t[2])};
}

void decode_arg(const Json& value, EmailRequest& out) {
  auto t = decode_record(value, "EmailRequest", {"to_email", "to_name", "subject", "body"});
  out = {std::move(t[0]), std::move(t[1]), std::move(t[2]), std::move(t[3])};
}

}  // namespace tamrodel
