// The argument struct of every application command: its keys, in the order they are read.
#pragma once

#include <optional>
#include <string>

#include "commands/email_args.h"
#include "ipc/args.h"

namespace tamrodel {

// E-mail and Google sign-in.
struct SendEmailArgs {
  EmailConfig config;
  EmailRequest request;
  // Both records are decoded by the email_args decode_arg overloads, which accept either a JSON
  // object or an array.
  void read(ArgReader& in) { in("config", config)("request", request); }
};

struct EmailConnectionArgs {
  EmailConfig config;
  // Carries the same config record as send_email, with no request.
  void read(ArgReader& in) { in("config", config); }
};

struct LoginHintArgs {
  // Shared by get_google_auth_url_mobile and start_google_oauth.
  std::optional<std::string> login_hint;
  void read(ArgReader& in) { in("loginHint", login_hint); }
};

struct GmailSendArgs {
  std::string access_token, to_email, to_name, subject, body, from_email, from_name;
  void read(ArgReader& in) {
    in("accessToken", access_token)("toEmail", to_email)("toName", to_name)("subject", subject)(
        "body", body)("fromEmail", from_email)("fromName", from_name);
  }
};

struct ExchangeCodeArgs {
  std::string code;
  // When this is absent, exchange_google_code uses kRedirectUri.
  std::optional<std::string> redirect_uri_override;
  void read(ArgReader& in) { in("code", code)("redirectUriOverride", redirect_uri_override); }
};

// The mobile exchange always pairs this code with kMobileRedirectUri.
struct MobileCodeArgs {
  std::string code;
  void read(ArgReader& in) { in("code", code); }
};

struct RefreshTokenArgs {
  std::string refresh_token;
  void read(ArgReader& in) { in("refreshToken", refresh_token); }
};

// Printing.
struct PrintPdfArgs {
  std::string pdf_base64;
  std::string printer_name;
  void read(ArgReader& in) { in("pdfBase64", pdf_base64)("printerName", printer_name); }
};

// Shared by print_file_to_printer and print_pdf_to_printer; the second ignores printer_name and
// prints to the default queue.
struct PrintFileArgs {
  std::string file_path;
  std::string printer_name;
  void read(ArgReader& in) { in("filePath", file_path)("printerName", printer_name); }
};

struct SavePdfArgs {
  std::string pdf_base64;
  // Passed through safe_download_name, and ".pdf" is appended when the name lacks it in any letter
  // case.
  std::string file_name;
  void read(ArgReader& in) { in("pdfBase64", pdf_base64)("fileName", file_name); }
};

// Secrets.
struct SecretNameArgs {
  // Shared by get_secret and delete_secret.
  std::string name;
  void read(ArgReader& in) { in("name", name); }
};

struct SetSecretArgs {
  std::string name;
  std::string value;
  void read(ArgReader& in) { in("name", name)("value", value); }
};

// Updates.
struct DownloadFileArgs {
  std::string url;
  std::string filename;
  void read(ArgReader& in) { in("url", url)("filename", filename); }
};

struct OpenFileArgs {
  std::string path;
  void read(ArgReader& in) { in("path", path); }
};

}  // namespace tamrodel
