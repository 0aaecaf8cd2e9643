/*
 * Sends one mail through the Gmail API. The body's subtype is guessed from a few tags, and the
 * built message is base64url-encoded into a JSON "raw" field. That field is posted with a bearer
 * token, and the HTTP status decides between success and an error text.
 */
#include "mail/gmail_send.h"

#include "ipc/invoke.h"
#include "mail/https_call.h"
#include "mail/pkce.h"

namespace tamrodel {

std::string gmail_body_subtype(const std::string& body) {
  // This is a plain substring test, so bodies holding "<pre" or "<param" also match "<p".
  for (const char* tag : {"<html", "<div", "<p"}) {
    if (body.find(tag) != std::string::npos) return "html";
  }
  return "plain";
}

std::optional<std::string> send_through_gmail(const std::string& gmail_origin,
                                              const std::string& access_token, const Mailbox& from,
                                              const Mailbox& to, const std::string& subject,
                                              const std::string& body, std::ostream& progress) {
  MailContent content{from, to, subject, body, gmail_body_subtype(body), BodyTransfer::base64,
                      false};
  auto message = build_mail_message(content);
  // A refusal from the message builder is returned as text before any network call is made.
  if (auto* refusal = std::get_if<MailRefusal>(&message)) return refusal_text(*refusal);

  HttpsCall call;
  call.method = "POST";
  call.url = gmail_origin + "/gmail/v1/users/me/messages/send";
  call.headers = {{"Authorization", "Bearer " + access_token},
                  {"Content-Type", "application/json"}};
  call.body = Json{{"raw", base64url_unpadded(std::get<std::string>(message))}}.dump();
  call.time_limit = std::chrono::seconds(120);

  progress << "Sending email via Gmail API to: " << to.address << std::endl;
  const auto reply = perform_https_call(call);
  // A transport failure returns its text without writing it to progress. A non-2xx status is both
  // written and returned, for example "Gmail API error (401 Unauthorized): ...".
  if (const auto* error = std::get_if<std::string>(&reply)) {
    return "Failed to send email: " + *error;
  }
  const auto& answer = std::get<HttpsAnswer>(reply);
  if (answer.status >= 200 && answer.status <= 299) {
    progress << "Email sent successfully to: " << to.address << std::endl;
    return std::nullopt;
  }
  const std::string text = "Gmail API error (" + std::to_string(answer.status) + " " +
                           answer.reason + "): " + answer.body;
  progress << text << std::endl;
  return text;
}

}  // namespace tamrodel
