// The loopback listener of one Google sign-in, on plain sockets: the browser's request line is
// read as it was sent, so a query that an HTTP library would refuse (a "%" without two hex
// digits, say) still reaches the lenient reading of the code and the state.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrodel {

class CallbackListener {
 public:
  // The code that a callback's query carries, or nothing.
  using ReadCode = std::function<std::optional<std::string>(std::string_view query)>;

  CallbackListener() = default;
  ~CallbackListener();
  CallbackListener(const CallbackListener&) = delete;
  CallbackListener& operator=(const CallbackListener&) = delete;

  // Listens on 127.0.0.1:`port`; false when the port cannot be bound.
  bool bind(std::uint16_t port);

  // Accepts at most `max_connections` connections and reads one request from each as it
  // arrives, until one brings a GET of the callback path whose query gives a code; that
  // connection is held for `answer`. A callback without a code gets `refusal_page`, any other
  // request "404 Not Found"; a connection that sends nothing gets no answer. Nothing once the
  // deadline passes. The listening socket is closed before this returns.
  std::optional<std::string> wait_for_code(const ReadCode& read_code, std::string_view refusal_page,
                                           int max_connections,
                                           std::chrono::steady_clock::time_point deadline);

  // Answers the held callback with `page` (a failure to write is ignored) and closes it.
  void answer(std::string_view page);

 private:
  // Reads the connection's request and answers it, or holds it when it gives a code.
  std::optional<std::string> serve(int connection, const ReadCode& read_code,
                                   std::string_view refusal_page);
  // Closes what is still open but the held connection; answers `code`.
  std::optional<std::string> finish(std::vector<int>& waiting, std::optional<std::string> code);

  int listening_ = -1;
  int held_ = -1;
};

}  // namespace tamrodel
