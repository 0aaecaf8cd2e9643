// Commands whose subsystems are not part of this build yet: they answer that they are not
// available, after their arguments have been read like any other command's.
#include "commands/command_bodies.h"

namespace tamrodel {

namespace {
InvokeResult not_available(const std::string& command) {
  return InvokeResult::failure(command + " is not available yet");
}
}  // namespace

InvokeResult send_email(const SendEmailArgs&) { return not_available("send_email"); }
InvokeResult test_email_connection(const EmailConnectionArgs&) {
  return not_available("test_email_connection");
}
InvokeResult get_google_auth_url(const NoArgs&) { return not_available("get_google_auth_url"); }
InvokeResult get_google_auth_url_mobile(const LoginHintArgs&) {
  return not_available("get_google_auth_url_mobile");
}
void send_email_gmail(AppHandle*, const GmailSendArgs&, Responder respond) {
  respond(not_available("send_email_gmail"));
}
void start_google_oauth(AppHandle*, const LoginHintArgs&, Responder respond) {
  respond(not_available("start_google_oauth"));
}
void exchange_google_code(AppHandle*, const ExchangeCodeArgs&, Responder respond) {
  respond(not_available("exchange_google_code"));
}
void exchange_google_code_mobile(AppHandle*, const MobileCodeArgs&, Responder respond) {
  respond(not_available("exchange_google_code_mobile"));
}
void refresh_google_token(AppHandle*, const RefreshTokenArgs&, Responder respond) {
  respond(not_available("refresh_google_token"));
}

}  // namespace tamrodel
