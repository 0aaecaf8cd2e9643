// The query of the browser's return to the sign-in's loopback listener, read leniently: Google
// and the browser may add parameters of their own (e.g. `authuser`), and none of them may hide
// the code or the state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrodel {

struct CallbackQuery {
  std::optional<std::string> code;
  std::optional<std::string> state;
};

// Splits the query on "&" and each piece at its first "="; a piece without "=" is skipped. The
// first piece named exactly "code", and the first named exactly "state", give their values,
// percent-decoded: "%" and two hexadecimal digits become that byte, any other "%" and "+" stay
// as they are, and a value whose bytes are not valid UTF-8 becomes the empty text.
CallbackQuery read_callback_query(std::string_view query);

}  // namespace tamrodel
