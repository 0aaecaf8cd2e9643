// Commands whose subsystems are not part of this build yet: they answer that they are not
// available, after their arguments have been read like any other command's.
#include "commands/command_bodies.h"

namespace tamrodel {

namespace {
InvokeResult not_available(const std::string& command) {
  return InvokeResult::failure(command + " is not available yet");
}
}  // namespace

InvokeResult send_email(const EmailConfig&, const EmailRequest&) {
  return not_available("send_email");
}
InvokeResult test_email_connection(const EmailConfig&) {
  return not_available("test_email_connection");
}
InvokeResult get_google_auth_url() { return not_available("get_google_auth_url"); }
InvokeResult get_google_auth_url_mobile(const std::optional<std::string>&) {
  return not_available("get_google_auth_url_mobile");
}
void send_email_gmail(const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, const std::string&,
                      const std::string&, Responder respond) {
  respond(not_available("send_email_gmail"));
}
void start_google_oauth(AppHandle*, const std::optional<std::string>&, Responder respond) {
  respond(not_available("start_google_oauth"));
}
void exchange_google_code(const std::string&, const std::optional<std::string>&,
                          Responder respond) {
  respond(not_available("exchange_google_code"));
}
void exchange_google_code_mobile(const std::string&, Responder respond) {
  respond(not_available("exchange_google_code_mobile"));
}
void refresh_google_token(const std::string&, Responder respond) {
  respond(not_available("refresh_google_token"));
}

InvokeResult get_system_printers() { return not_available("get_system_printers"); }
InvokeResult print_pdf_direct(const std::string&, const std::string&) {
  return not_available("print_pdf_direct");
}
InvokeResult print_file_to_printer(const std::string&, const std::string&) {
  return not_available("print_file_to_printer");
}
InvokeResult print_pdf_to_printer(const std::string&, const std::string&) {
  return not_available("print_pdf_to_printer");
}
void save_and_open_pdf(AppHandle*, const std::string&, const std::string&, Responder respond) {
  respond(not_available("save_and_open_pdf"));
}

}  // namespace tamrodel
