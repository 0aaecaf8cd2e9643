// A small HTTP/1.1 server on 127.0.0.1 for the tests: each connection gets one answer from a
// handler chosen by the request's path.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tamrodel::testing {

// head is everything before the blank line, request line included. path is the request target as
// sent, query string included.
struct SeenRequest {
  std::string method, path, head, body;
};

class LoopbackHttpServer {
 public:
  // Answers the whole raw response for a request, or nothing to keep the connection silent.
  using Handler = std::function<std::optional<std::string>(const SeenRequest&)>;

  // The zeroed address asks for port 0, so the kernel picks a free port that getsockname reads
  // back. port_ is set before the thread starts, so handlers may call port().
  explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 16);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // Shutting the socket down wakes the blocked accept4, so serve sees stopping_ and returns.
  // workers_ only grows on the accept thread, so joining that thread first leaves the list stable
  // to walk; silent workers notice stopping_ within 50 ms.
  ~LoopbackHttpServer() {
    stopping_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
    for (auto& worker : workers_) worker.join();
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy taken under the lock, since workers append from their own threads.
  std::vector<SeenRequest> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  // Put into a reply: the server waits this long (or until the client leaves) before it sends
  // the rest.
  static std::string pause(int milliseconds) {
    // The \x01 bytes frame the marker so that send_with_pauses can find it; they are never sent.
    return "\x01pause:" + std::to_string(milliseconds) + "\x01";
  }

  static std::string response(int status, const std::string& reason, const std::string& body,
                              const std::string& extra_headers = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extra_headers + "\r\n" + body;
  }

 private:
  // Each accepted connection gets its own worker thread, which is joined only in the destructor.
  void serve() {
    while (!stopping_) {
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (stopping_) return;
        continue;
      }
      workers_.emplace_back([this, client] { answer(client); });
    }
  }

  void answer(int client) {
    std::string data;
    char buffer[4096];
    SeenRequest request;
    for (;;) {
      // Reading ends once the head and Content-Length bytes of body are in. For example, with the
      // blank line at offset 100 and Content-Length 7, 111 bytes are needed. Only this exact
      // header spelling is matched; otherwise the body is taken as empty.
      const auto end = data.find("\r\n\r\n");
      if (end != std::string::npos) {
        request.head = data.substr(0, end);
        std::size_t length = 0;
        const auto at = request.head.find("Content-Length: ");
        if (at != std::string::npos) length = std::stoul(request.head.substr(at + 16));
        if (data.size() >= end + 4 + length) {
          request.body = data.substr(end + 4, length);
          break;
        }
      }
      pollfd poll_fd{client, POLLIN, 0};
      // Five seconds without data, a read error or the peer closing ends the reading with whatever
      // has arrived.
      if (::poll(&poll_fd, 1, 5000) <= 0) break;
      const auto n = ::read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      data.append(buffer, static_cast<std::size_t>(n));
    }
    const auto first_space = request.head.find(' ');
    request.method = request.head.substr(0, first_space);
    // The path runs from the first space to the second, so "GET /token HTTP/1.1" gives "/token".
    request.path = request.head.substr(first_space + 1,
                                       request.head.find(' ', first_space + 1) - first_space - 1);
    {
      std::lock_guard lock(mutex_);
      // The request is recorded before the handler runs, so it appears in seen() even when no
      // answer follows.
      seen_.push_back(request);
    }
    if (auto reply = handler_(request)) {
      send_with_pauses(client, *reply);
    } else {
      // Silent until the client goes away or the server ends.
      pollfd poll_fd{client, POLLIN, 0};
      while (!stopping_ && ::poll(&poll_fd, 1, 50) == 0) {
      }
    }
    ::close(client);
  }

  void send_with_pauses(int client, std::string_view reply) {
    for (;;) {
      const auto marker = reply.find("\x01pause:");
      ::send(client, reply.data(), std::min(marker, reply.size()), MSG_NOSIGNAL);
      if (marker == std::string_view::npos) return;
      const auto end = reply.find('\x01', marker + 1);
      // Seven characters, the \x01 and "pause:", come before the number. pause(800) therefore
      // waits forty 20 ms steps.
      const int wait_ms = std::stoi(std::string(reply.substr(marker + 7, end - marker - 7)));
      reply.remove_prefix(end + 1);
      for (int waited = 0; waited < wait_ms && !stopping_; waited += 20) {
        pollfd poll_fd{client, POLLIN, 0};
        if (::poll(&poll_fd, 1, 20) > 0) {
          char byte;
          // Readable with nothing to peek means the client closed, so the rest is not sent.
          if (::recv(client, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;  // client left
        }
      }
    }
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

}  // namespace tamrodel::testing
