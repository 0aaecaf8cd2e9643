// Sending e-mail: through the Gmail API with the signed-in account's token, or through the SMTP
// relay with an application password.
#include <iostream>

#include "commands/command_bodies.h"
#include "mail/gmail_send.h"
#include "mail/google_settings.h"
#include "mail/mail_message.h"
#include "mail/smtp_relay.h"

namespace tamrodel {

namespace {

// The success text shared by both send paths.
constexpr const char* kSent = "Email sent successfully!";

}  // namespace

void send_email_gmail(AppHandle*, const GmailSendArgs& args, Responder respond) {
  // Sender and recipient are passed as (name, address) pairs, and the access token is the
  // signed-in account's, taken from the call.
  auto error = send_through_gmail(built_in_google_endpoints().gmail_origin, args.access_token,
                                  {args.from_name, args.from_email}, {args.to_name, args.to_email},
                                  args.subject, args.body, std::cout);
  respond(error ? InvokeResult::failure(*error) : InvokeResult::success(kSent));
}

void send_email(AppHandle*, const SendEmailArgs& args, Responder respond) {
  const auto& config = args.config;
  const auto& request = args.request;
  // Builds a dated plain-text message whose body encoding is chosen for a 7-bit channel. If
  // build_mail_message refuses it, nothing is sent.
  MailContent content{{config.sender_name, config.sender_email},
                      {request.to_name, request.to_email},
                      request.subject,
                      request.body,
                      "plain",
                      BodyTransfer::best_for_7bit,
                      /*dated=*/true};
  auto message = build_mail_message(content);
  if (auto* refusal = std::get_if<MailRefusal>(&message)) {
    respond(InvokeResult::failure(refusal_text(*refusal)));
    return;
  }
  // The sender's address serves as both the SMTP login and the envelope sender, with app_password
  // as the login secret.
  auto error = smtp_send(built_in_smtp_relay(), {config.sender_email, config.app_password},
                         config.sender_email, request.to_email, std::get<std::string>(message));
  respond(error ? InvokeResult::failure(*error) : InvokeResult::success(kSent));
}

void test_email_connection(AppHandle*, const EmailConnectionArgs& args, Responder respond) {
  // Checks only the relay login with the given credentials. No message is built here.
  auto error =
      smtp_check(built_in_smtp_relay(), {args.config.sender_email, args.config.app_password});
  respond(error ? InvokeResult::failure(*error) : InvokeResult::success("Connection successful!"));
}

}  // namespace tamrodel
