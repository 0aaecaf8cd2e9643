/*
 * Checks sender, recipient and subject text, then builds a single-part MIME message with GMime and
 * writes it out with CR LF line ends. address_problem and build_mail_message each make sure GMime
 * is initialized once per process before using it. Address checks run from cheap character tests
 * to a full GMime parse that must yield exactly the same single mailbox, and the first problem
 * found becomes the refusal cause. GObjectPtr drops each GMime object's reference with
 * g_object_unref when it leaves scope.
 */
#include "mail/mail_message.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace tamrodel {

namespace {

// call_once runs g_mime_init a single time even when several threads build messages at once.
void init_gmime_once() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// Lets unique_ptr own a GObject reference, releasing it with g_object_unref instead of delete.
template <typename T>
struct GObjectRelease {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectRelease<T>>;

bool holds_line_break(const std::string& text) {
  // The explicit length 3 keeps the NUL in the set; a plain literal would stop at it and miss
  // embedded NUL bytes.
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::optional<std::string> name_problem(const std::string& name) {
  if (holds_line_break(name)) return "the name holds a line break";
  // Angle brackets are refused so the name cannot carry an address of its own.
  if (name.find_first_of("<>") != std::string::npos) return "the name holds an angle bracket";
  return std::nullopt;
}

std::optional<std::string> mailbox_problem(const Mailbox& mailbox) {
  if (auto problem = name_problem(mailbox.name)) return problem;
  return address_problem(mailbox.address);
}

// The name is written as UTF-8 encoded words whenever it is not plain ASCII.
void add_mailbox(InternetAddressList* list, const Mailbox& mailbox) {
  // The local reference is released when add_mailbox returns.
  GObjectPtr<InternetAddress> address(
      internet_address_mailbox_new(mailbox.name.c_str(), mailbox.address.c_str()));
  internet_address_set_charset(address.get(), "utf-8");
  internet_address_list_add(list, address.get());
}

}  // namespace

std::optional<std::string> address_problem(const std::string& address) {
  init_gmime_once();
  if (address.empty()) return "the address is empty";
  if (holds_line_break(address)) return "the address holds a line break";
  if (address.find_first_of("<>") != std::string::npos) return "the address holds an angle bracket";
  // Whitespace, commas and semicolons would let the text hold several addresses.
  if (address.find_first_of(" \t,;") != std::string::npos) return "not a single address";
  // The last '@' splits user from domain: for "a@b@c" the user is "a@b" and the domain "c", which
  // the parse below then judges.
  const auto at = address.rfind('@');
  if (at == std::string::npos) return "missing domain or user";
  if (at == 0) return "missing user";
  if (at + 1 == address.size()) return "missing domain";
  // The library must read the text as exactly this one mailbox.
  GObjectPtr<InternetAddressList> list(internet_address_list_parse(nullptr, address.c_str()));
  if (!list || internet_address_list_length(list.get()) != 1) return "not a single address";
  InternetAddress* parsed = internet_address_list_get_address(list.get(), 0);
  // A group, or a mailbox whose parsed address differs from the input text, is refused, so an
  // accepted address is written exactly as given.
  if (!INTERNET_ADDRESS_IS_MAILBOX(parsed) ||
      address != internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(parsed))) {
    return "invalid user or domain";
  }
  return std::nullopt;
}

std::variant<std::string, MailRefusal> build_mail_message(const MailContent& content) {
  init_gmime_once();
  if (auto problem = mailbox_problem(content.from)) {
    return MailRefusal{MailRefusal::Part::sender, *problem};
  }
  if (auto problem = mailbox_problem(content.to)) {
    return MailRefusal{MailRefusal::Part::recipient, *problem};
  }
  if (holds_line_break(content.subject)) {
    return MailRefusal{MailRefusal::Part::message, "the subject holds a line break"};
  }

  GObjectPtr<GMimeMessage> message(g_mime_message_new(FALSE));
  add_mailbox(g_mime_message_get_from(message.get()), content.from);
  add_mailbox(g_mime_message_get_to(message.get()), content.to);
  g_mime_message_set_subject(message.get(), content.subject.c_str(), "utf-8");
  if (content.dated) {
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);
  }

  GObjectPtr<GMimeTextPart> part(g_mime_text_part_new_with_subtype(content.body_subtype.c_str()));
  GObjectPtr<GMimeStream> stream(
      g_mime_stream_mem_new_with_buffer(content.body.data(), content.body.size()));
  GObjectPtr<GMimeDataWrapper> body(
      g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(GMIME_PART(part.get()), body.get());
  g_mime_text_part_set_charset(part.get(), "utf-8");
  // With base64 the encoding is fixed; otherwise GMime picks the lightest encoding that keeps the
  // body 7-bit clean, so plain ASCII stays 7bit.
  g_mime_part_set_content_encoding(
      GMIME_PART(part.get()), content.transfer == BodyTransfer::base64
                                  ? GMIME_CONTENT_ENCODING_BASE64
                                  : g_mime_part_get_best_content_encoding(
                                        GMIME_PART(part.get()), GMIME_ENCODING_CONSTRAINT_7BIT));
  g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(part.get()));

  GMimeFormatOptions* options = g_mime_format_options_new();
  // DOS newline format makes every line of the written message end in CR LF.
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  char* text = g_mime_object_to_string(GMIME_OBJECT(message.get()), options);
  g_mime_format_options_free(options);
  // A null result from writing becomes a message refusal instead of being passed to the
  // std::string constructor.
  if (text == nullptr) return MailRefusal{MailRefusal::Part::message, "GMime wrote nothing"};
  std::string written(text);
  // The text was allocated by GLib, so it is copied into a std::string and released with g_free.
  g_free(text);
  return written;
}

std::string refusal_text(const MailRefusal& refusal) {
  // The message case breaks out, so the shared fallback text also covers any value outside the
  // three parts.
  switch (refusal.part) {
    case MailRefusal::Part::sender:
      return "Invalid sender address: " + refusal.cause;
    case MailRefusal::Part::recipient:
      return "Invalid recipient address: " + refusal.cause;
    case MailRefusal::Part::message:
      break;
  }
  return "Failed to build email: " + refusal.cause;
}

}  // namespace tamrodel
