// Sending one message through the Gmail API's messages.send call.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "mail/mail_message.h"

namespace tamrodel {

// "html" when the body holds "<html", "<div" or "<p" (exact case), else "plain".
std::string gmail_body_subtype(const std::string& body);

// Builds the message (body in base64) and posts it in base64url to `gmail_origin`'s send path
// with the access token. Writes the sending line and then the success or the error line to
// `progress`; the token is never written. Answers nothing when Gmail accepted the message, else
// the failure text. Blocking: call it from a task.
std::optional<std::string> send_through_gmail(const std::string& gmail_origin,
                                              const std::string& access_token, const Mailbox& from,
                                              const Mailbox& to, const std::string& subject,
                                              const std::string& body, std::ostream& progress);

}  // namespace tamrodel
