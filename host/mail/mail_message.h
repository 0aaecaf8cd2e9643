// An Internet message built by GMime: mailboxes, RFC 2047 encoded names and subject, a UTF-8
// text body. Names, addresses and the subject are checked first, so that no outside text can
// add a header or a recipient.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace tamrodel {

struct Mailbox {
  std::string name;
  std::string address;
};

enum class BodyTransfer {
  base64,         // one encoding, whatever the body
  best_for_7bit,  // 7bit, quoted-printable or base64, as the body needs
};

struct MailContent {
  Mailbox from;
  Mailbox to;
  std::string subject;
  std::string body;
  std::string body_subtype = "plain";  // "plain" or "html"
  BodyTransfer transfer = BodyTransfer::best_for_7bit;
  bool dated = false;  // adds a Date header with the time of building
};

// Why a message was not built: which part was refused, and the cause.
struct MailRefusal {
  enum class Part { sender, recipient, message } part;
  std::string cause;
};

// The message with CR LF line ends, or why it was refused.
std::variant<std::string, MailRefusal> build_mail_message(const MailContent& content);

// The page's text for a refusal: "Invalid sender address: ...", "Invalid recipient address: ..."
// or "Failed to build email: ...".
std::string refusal_text(const MailRefusal& refusal);

// Why the text is not one plain address (local part, "@", domain), or nothing when it is.
std::optional<std::string> address_problem(const std::string& address);

}  // namespace tamrodel
