/*
 * Checks that build_mail_message turns a MailContent into one message string, or refuses it with a
 * MailRefusal whose text refusal_text gives, and checks how gmail_body_subtype picks a body
 * subtype. letter() supplies valid content, and each test changes one field of it. Built messages
 * are read back through header(), which finds a header by name after a CR LF. The variant is
 * inspected with holds_alternative before std::get, because std::get on the wrong alternative
 * throws.
 */
#include <gtest/gtest.h>

#include "mail/gmail_send.h"
#include "mail/mail_message.h"
#include "util/base64.h"

using namespace tamrodel;

namespace {

// The fields go in the aggregate's order: sender, recipient, subject, body, the "plain" subtype,
// transfer mode and dated flag. The recipient's name holds a comma, so the To header must quote
// it. The Hebrew subject and names must become encoded words. The body holds non-ASCII bytes and a
// bare line feed, which the builder must turn into CR LF lines.
MailContent letter() {
  return {{"משרד בית הכנסת", "office@shul.example"},
          {"Cohen, David", "david@example.org"},
          "תזכורת תשלום",
          "שלום דוד\nline two",
          "plain",
          BodyTransfer::best_for_7bit,
          true};
}

// The search includes the leading CR LF, so a name matches only at the start of a line. The
// message's first header therefore needs "\r\n" put in front by the caller. start skips the 2
// bytes of CR LF and the 2 bytes of ": ": for "\r\nTo: x\r\n", at is 0, the name has 2 characters
// and start is 6. An absent header gives an empty string, and so does a header with an empty
// value.
std::string header(const std::string& message, const std::string& name) {
  const auto at = message.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const auto start = at + name.size() + 4;
  return message.substr(start, message.find("\r\n", start) - start);
}

std::string lower(std::string text) {
  // The cast to unsigned char keeps the high bytes of UTF-8 from reaching std::tolower as negative
  // values, which it does not accept.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Each case makes one field of an otherwise valid letter carry text that could start a new header
// or add an address. The build must refuse it with exactly the expected wording.
TEST(MailMessage, RefusesOutsideTextThatWouldAddHeadersOrRecipients) {
  const struct {
    const char* name;
    std::function<void(MailContent&)> change;
    std::string expected;
  } cases[] = {
      {"line break in the sender's name", [](MailContent& m) { m.from.name = "A\r\nBcc: x@y.z"; },
       "Invalid sender address: the name holds a line break"},
      {"address in the recipient's name", [](MailContent& m) { m.to.name = "D <evil@x.org>"; },
       "Invalid recipient address: the name holds an angle bracket"},
      {"line break in the address", [](MailContent& m) { m.to.address = "d@x.org\nBcc: e@x.org"; },
       "Invalid recipient address: the address holds a line break"},
      {"second address", [](MailContent& m) { m.to.address = "d@x.org,e@x.org"; },
       "Invalid recipient address: not a single address"},
      {"bracket in the address", [](MailContent& m) { m.from.address = "a@b.c>"; },
       "Invalid sender address: the address holds an angle bracket"},
      {"no at sign", [](MailContent& m) { m.to.address = "david.example.org"; },
       "Invalid recipient address: missing domain or user"},
      {"no domain", [](MailContent& m) { m.to.address = "david@"; },
       "Invalid recipient address: missing domain"},
      {"line break in the subject", [](MailContent& m) { m.subject = "Hi\r\nBcc: e@x.org"; },
       "Failed to build email: the subject holds a line break"},
  };
  for (const auto& c : cases) {
    // A fresh letter for each case, so a change made by one case never carries into the next.
    auto content = letter();
    c.change(content);
    const auto built = build_mail_message(content);
    // ASSERT ends the test here because the std::get below would throw if the build had produced a
    // message instead.
    ASSERT_TRUE(std::holds_alternative<MailRefusal>(built)) << c.name;
    EXPECT_EQ(refusal_text(std::get<MailRefusal>(built)), c.expected) << c.name;
  }
}

TEST(MailMessage, EncodesNamesAndSubjectAndKeepsTheBodyWhole) {
  const auto built = build_mail_message(letter());
  ASSERT_TRUE(std::holds_alternative<std::string>(built));
  const auto& message = std::get<std::string>(built);
  // Every line ends in CR LF; headers are 7-bit with RFC 2047 words for Hebrew.
  for (std::size_t at = message.find('\n'); at != std::string::npos;
       at = message.find('\n', at + 1)) {
    // Each line feed must have a carriage return just before it, including those the builder made
    // from the body's bare "\n".
    ASSERT_EQ(message[at - 1], '\r');
  }
  // The head ends at the first blank line. If there were none, npos would make substr take the
  // whole message.
  const auto head = message.substr(0, message.find("\r\n\r\n"));
  for (unsigned char c : head) ASSERT_LT(c, 0x80);
  // From is the first header, so the "\r\n" prefix is needed for header() to find it. lower() lets
  // the charset and the "B" letter of the encoded word appear in either case.
  EXPECT_TRUE(lower(header("\r\n" + message, "From")).starts_with("=?utf-8?b?")) << message;
  EXPECT_TRUE(lower(header(message, "Subject")).starts_with("=?utf-8?b?")) << message;
  EXPECT_TRUE(header("\r\n" + message, "From").ends_with("<office@shul.example>"));
  EXPECT_EQ(header(message, "To"), "\"Cohen, David\" <david@example.org>");
  EXPECT_FALSE(header(message, "Date").empty());
  EXPECT_EQ(header(message, "Content-Type"), "text/plain; charset=utf-8");
  // The body holds non-ASCII bytes, so best_for_7bit must pick an encoding other than 8bit.
  EXPECT_NE(header(message, "Content-Transfer-Encoding"), "8bit");

  // The Gmail form: base64 body, no date.
  auto gmail = letter();
  gmail.transfer = BodyTransfer::base64;
  gmail.dated = false;
  gmail.body = "שלום";
  const auto sent = std::get<std::string>(build_mail_message(gmail));
  EXPECT_EQ(header(sent, "Content-Transfer-Encoding"), "base64");
  EXPECT_TRUE(header(sent, "Date").empty());
  // The body begins after the 4 bytes of the blank line. This short body encodes to a single
  // base64 line, which ends at the first CR.
  const auto body = sent.substr(sent.find("\r\n\r\n") + 4);
  EXPECT_EQ(base64_decode(body.substr(0, body.find('\r'))), "שלום");
}

TEST(GmailMessage, ChoosesHtmlByTheBodysTags) {
  // Only the lower-case tags listed count as HTML. Upper-case tags, an empty body and a bare "<"
  // all give "plain".
  const std::pair<const char*, const char*> cases[] = {{"<div>שלום</div>", "html"},
                                                       {"<html><body>x</body></html>", "html"},
                                                       {"<pre>x</pre>", "html"},
                                                       {"<DIV>x</DIV>", "plain"},
                                                       {"", "plain"},
                                                       {"a < b", "plain"}};
  for (const auto& [body, subtype] : cases) EXPECT_EQ(gmail_body_subtype(body), subtype) << body;
}
