// The e-mail commands' record arguments: a JSON object (members found by name, others ignored)
// or a JSON array of the fields' texts in field order.
#pragma once

#include <string>

#include "ipc/args.h"

namespace tamrodel {

struct EmailConfig {
  std::string sender_email;
  std::string sender_name;
  std::string app_password;  // the SMTP login secret: never logged or shown
};

struct EmailRequest {
  std::string to_email;
  std::string to_name;
  std::string subject;
  std::string body;
};

void decode_arg(const Json& value, EmailConfig& out);
void decode_arg(const Json& value, EmailRequest& out);

}  // namespace tamrodel
