/*
 * Sends one prepared message, or tests a login, against an SMTP relay, each over a fresh libcurl
 * easy transfer that open_transfer sets up with the relay, the login and the TLS and time-out
 * rules. A Session per call is shared with the callbacks: on_debug records the relay's last reply
 * line and whether NOOP went out, and on_read feeds the message from Session::upload. When a
 * transfer fails, cause_of joins libcurl's error text with the relay's last 4xx or 5xx reply.
 */
#include "mail/smtp_relay.h"

#include <curl/curl.h>
#include <glib.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "context/build_settings.h"

namespace tamrodel {

namespace {

void init_curl_once() {
  static std::once_flag once;
  // curl_global_init is not thread-safe, so call_once runs it a single time before any transfer.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one exchange with the relay saw: the relay's last reply line and whether NOOP was sent.
struct Session {
  // Overwritten by each reply line, so after a failure it holds the reply that ended the dialogue.
  std::string last_reply;
  bool noop_sent = false;
  std::string_view upload;  // the message still to send
};

int on_debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  auto* session = static_cast<Session*>(user);
  std::string_view line(data, size);
  // Only the relay's replies and our command names are looked at: our lines carry the login.
  if (type == CURLINFO_HEADER_IN) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Trailing CR and LF are stripped so the reply can be placed inside the cause text.
    session->last_reply = std::string(line);
  } else if (type == CURLINFO_HEADER_OUT && line.substr(0, 4) == "NOOP") {
    session->noop_sent = true;
  }
  return 0;
}

size_t on_read(char* buffer, size_t size, size_t count, void* user) {
  auto* session = static_cast<Session*>(user);
  // libcurl offers size*count bytes of room; at most what is left of the message is copied, and
  // once upload is empty 0 is returned, which ends the upload.
  const size_t n = std::min(size * count, session->upload.size());
  std::memcpy(buffer, session->upload.data(), n);
  session->upload.remove_prefix(n);
  return n;
}

// Replies handed to the write callback are dropped, claiming every byte so the transfer goes on.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// libcurl's description, with the relay's negative reply when there was one.
std::string cause_of(CURLcode code, const char* error, const Session& session) {
  // A filled error buffer gives the more specific text; otherwise the generic description of the
  // code is used.
  std::string cause = error[0] != '\0' ? error : curl_easy_strerror(code);
  const auto& reply = session.last_reply;
  // Only replies of three or more characters starting with 4 or 5 are added: after "535 5.7.8 Bad
  // credentials" the cause ends with " (permanent error: 535 5.7.8 Bad credentials)".
  if (reply.size() >= 3 && (reply[0] == '4' || reply[0] == '5')) {
    cause +=
        std::string(reply[0] == '4' ? " (transient" : " (permanent") + " error: " + reply + ")";
  }
  return cause;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// A transfer to the relay with the login and the connection's rules; null when libcurl cannot
// start one.
Easy open_transfer(const SmtpRelay& relay, const SmtpLogin& login, Session& session, char* error) {
  init_curl_once();
  Easy easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) return easy;
  CURL* h = easy.get();
  // The path names this computer in EHLO.
  const std::string url =
      "smtps://" + relay.host + ":" + std::to_string(relay.port) + "/" + g_get_host_name();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Only smtps is allowed, so TLS starts with the first byte and the transfer cannot fall back to
  // plain SMTP.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtps");
  // TLS 1.2 is the lowest version accepted; newer versions stay allowed.
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to match the host name.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!relay.ca_file.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, relay.ca_file.c_str());
  curl_easy_setopt(h, CURLOPT_USERNAME, login.user.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, login.password.c_str());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 60L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // Each transfer closes its connection afterwards, so no logged-in connection is reused by a
  // later call.
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
  // The buffer must stay valid through the transfer; both callers keep it on their stack until
  // after curl_easy_perform.
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);  // feeds on_debug only
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, on_debug);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &session);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
  return easy;
}

}  // namespace

SmtpRelay built_in_smtp_relay() {
  return {std::string(build_settings::kSmtpHost), build_settings::kSmtpPort,
          std::string(build_settings::kSmtpCaFile)};
}

std::optional<std::string> smtp_send(const SmtpRelay& relay, const SmtpLogin& login,
                                     const std::string& sender, const std::string& recipient,
                                     const std::string& message) {
  Session session;
  // upload views the caller's message, which stays alive for the whole call.
  session.upload = message;
  char error[CURL_ERROR_SIZE] = {};
  auto easy = open_transfer(relay, login, session, error);
  if (!easy) return std::string("Failed to create SMTP transport: libcurl could not start");
  CURL* h = easy.get();
  const std::string from = "<" + sender + ">";
  // Both addresses are wrapped in angle brackets for MAIL FROM and RCPT TO; the recipient list is
  // freed once the transfer has finished.
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + recipient + ">").c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, on_read);
  curl_easy_setopt(h, CURLOPT_READDATA, &session);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  const CURLcode code = curl_easy_perform(h);
  curl_slist_free_all(recipients);
  if (code != CURLE_OK) return "Failed to send email: " + cause_of(code, error, session);
  return std::nullopt;
}

std::optional<std::string> smtp_check(const SmtpRelay& relay, const SmtpLogin& login) {
  Session session;
  char error[CURL_ERROR_SIZE] = {};
  auto easy = open_transfer(relay, login, session, error);
  if (!easy) return std::string("Failed to create SMTP transport: libcurl could not start");
  CURL* h = easy.get();
  // The custom request makes libcurl send only NOOP after login instead of a mail transaction.
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "NOOP");
  curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  const CURLcode code = curl_easy_perform(h);
  if (code == CURLE_OK) return std::nullopt;
  // CURLE_WEIRD_SERVER_REPLY after NOOP went out means the relay answered it, but not positively;
  // any other failure, or one before NOOP, counts as a connection failure.
  if (session.noop_sent && code == CURLE_WEIRD_SERVER_REPLY) {
    return std::string("Connection test returned false");
  }
  return "Connection failed: " + cause_of(code, error, session);
}

}  // namespace tamrodel
