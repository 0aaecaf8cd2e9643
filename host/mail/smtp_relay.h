// The SMTP relay over libcurl: implicit TLS (TLS 1.2 or later, certificate and host name
// checked), login with the sender's address and application password, 60-second time-outs.
#pragma once

#include <optional>
#include <string>

namespace tamrodel {

struct SmtpRelay {
  std::string host;
  long port = 465;
  std::string ca_file;  // empty: the system's trusted roots
};

// The relay this build was made for.
SmtpRelay built_in_smtp_relay();

struct SmtpLogin {
  std::string user;
  std::string password;  // never written anywhere
};

// Sends `message` from `sender` to `recipient`. Nothing when the relay took it, else the cause.
std::optional<std::string> smtp_send(const SmtpRelay& relay, const SmtpLogin& login,
                                     const std::string& sender, const std::string& recipient,
                                     const std::string& message);

// Connects, logs in and sends NOOP. Nothing when the relay answered it positively; else the
// failure text ("Connection failed: ..." or "Connection test returned false").
std::optional<std::string> smtp_check(const SmtpRelay& relay, const SmtpLogin& login);

}  // namespace tamrodel
