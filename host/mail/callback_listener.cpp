#include "mail/callback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "util/utf8.h"

namespace tamrodel {

namespace {

constexpr const char* kCallbackPath = "/oauth/callback";
constexpr std::size_t kMaxRequestBytes = 4096;
constexpr const char* kNotFound = "HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n";

int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

void send_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string page_answer(std::string_view page) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + std::string(page);
}

// The request's first line: up to the first line feed, less one carriage return before it.
std::string first_line(std::string_view bytes) {
  std::string text = repair_utf8(bytes);
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// The query of a request line: after its first "?", up to the first " HTTP" after that.
std::optional<std::string_view> query_of(std::string_view line) {
  const auto mark = line.find('?');
  if (mark == std::string_view::npos) return std::nullopt;
  const auto rest = line.substr(mark + 1);
  return rest.substr(0, rest.find(" HTTP"));
}

}  // namespace

CallbackListener::~CallbackListener() {
  if (held_ >= 0) ::close(held_);
  if (listening_ >= 0) ::close(listening_);
}

bool CallbackListener::bind(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A port left in TIME_WAIT by the last sign-in is free; one that is listened on is not.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  listening_ = fd;
  return true;
}

std::optional<std::string> CallbackListener::wait_for_code(
    const ReadCode& read_code, std::string_view refusal_page, int max_connections,
    std::chrono::steady_clock::time_point deadline) {
  std::optional<std::string> code;
  // Connections accepted and not yet read. A browser may open one that it never uses (a
  // preconnect), so each is read when its request arrives, not in the order of accepting.
  std::vector<int> waiting;
  int accepted = 0;
  while (!code && (accepted < max_connections || !waiting.empty())) {
    std::vector<pollfd> polled;
    if (accepted < max_connections) polled.push_back({listening_, POLLIN, 0});
    for (const int fd : waiting) polled.push_back({fd, POLLIN, 0});
    const int ready =
        ::poll(polled.data(), static_cast<nfds_t>(polled.size()), milliseconds_until(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // the deadline passed
    for (const auto& entry : polled) {
      if (entry.revents == 0 || code) continue;
      if (entry.fd == listening_) {
        const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return finish(waiting, code);  // accepting failed: the wait ends
        waiting.push_back(connection);
        ++accepted;
        continue;
      }
      std::erase(waiting, entry.fd);
      code = serve(entry.fd, read_code, refusal_page);
      if (code) held_ = entry.fd;
    }
  }
  return finish(waiting, code);
}

std::optional<std::string> CallbackListener::finish(std::vector<int>& waiting,
                                                    std::optional<std::string> code) {
  for (const int fd : waiting) ::close(fd);
  waiting.clear();
  // The port is free again before anything is sent to Google.
  if (listening_ >= 0) ::close(listening_);
  listening_ = -1;
  return code;
}

std::optional<std::string> CallbackListener::serve(int connection, const ReadCode& read_code,
                                                   std::string_view refusal_page) {
  // One read: what has not arrived with it is not waited for.
  char bytes[kMaxRequestBytes];
  ssize_t n;
  do {
    n = ::recv(connection, bytes, sizeof bytes, MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    ::close(connection);  // nothing sent, or a read error: no answer
    return std::nullopt;
  }
  const std::string line = first_line(std::string_view(bytes, static_cast<std::size_t>(n)));
  if (line.rfind("GET", 0) != 0 || line.find(kCallbackPath) == std::string::npos) {
    send_all(connection, kNotFound);
    ::close(connection);
    return std::nullopt;
  }
  std::optional<std::string> code;
  if (auto query = query_of(line)) code = read_code(*query);
  if (!code) {
    send_all(connection, page_answer(refusal_page));
    ::close(connection);
  }
  return code;
}

void CallbackListener::answer(std::string_view page) {
  if (held_ < 0) return;
  send_all(held_, page_answer(page));
  ::close(held_);
  held_ = -1;
}

}  // namespace tamrodel
