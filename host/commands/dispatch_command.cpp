#include "commands/dispatch_command.h"

#include <array>
#include <memory>
#include <string_view>

#include "commands/command_bodies.h"
#include "commands/email_args.h"
#include "ipc/args.h"
#include "util/task_pool.h"

namespace tamrodel {

namespace {

using Handler = void (*)(const InvokeRequest&, Responder&);

struct CommandEntry {
  std::string_view name;
  bool task;
  Handler run;
};

// Reads one argument; on failure answers the call and reports false, leaving the rest unread.
template <typename T>
bool read(ArgResult<T> result, T& out, Responder& respond) {
  if (is_error(result)) {
    respond(InvokeResult::failure(error_of(result)));
    return false;
  }
  out = std::move(std::get<T>(result));
  return true;
}

bool text(const InvokeRequest& r, const char* cmd, const char* key, std::string& out,
          Responder& respond) {
  return read(read_required_string(r, cmd, key), out, respond);
}

bool optional_text(const InvokeRequest& r, const char* cmd, const char* key,
                   std::optional<std::string>& out, Responder& respond) {
  return read(read_optional_string(r, cmd, key), out, respond);
}

void run_send_email(const InvokeRequest& r, Responder& respond) {
  EmailConfig config;
  EmailRequest request;
  if (!read(read_email_config_arg(r, "send_email"), config, respond)) return;
  if (!read(read_email_request_arg(r, "send_email"), request, respond)) return;
  respond(send_email(config, request));
}

void run_test_email_connection(const InvokeRequest& r, Responder& respond) {
  EmailConfig config;
  if (!read(read_email_config_arg(r, "test_email_connection"), config, respond)) return;
  respond(test_email_connection(config));
}

void run_get_google_auth_url(const InvokeRequest&, Responder& respond) {
  respond(get_google_auth_url());
}

void run_get_google_auth_url_mobile(const InvokeRequest& r, Responder& respond) {
  std::optional<std::string> hint;
  if (!optional_text(r, "get_google_auth_url_mobile", "loginHint", hint, respond)) return;
  respond(get_google_auth_url_mobile(hint));
}

void run_get_system_printers(const InvokeRequest&, Responder& respond) {
  respond(get_system_printers());
}

// The three printing commands that take a file or PDF and a printer name.
template <InvokeResult (*Body)(const std::string&, const std::string&)>
void run_print(const InvokeRequest& r, Responder& respond, const char* cmd, const char* first) {
  std::string document, printer;
  if (!text(r, cmd, first, document, respond)) return;
  if (!text(r, cmd, "printerName", printer, respond)) return;
  respond(Body(document, printer));
}

void run_print_pdf_direct(const InvokeRequest& r, Responder& respond) {
  run_print<print_pdf_direct>(r, respond, "print_pdf_direct", "pdfBase64");
}
void run_print_file_to_printer(const InvokeRequest& r, Responder& respond) {
  run_print<print_file_to_printer>(r, respond, "print_file_to_printer", "filePath");
}
void run_print_pdf_to_printer(const InvokeRequest& r, Responder& respond) {
  run_print<print_pdf_to_printer>(r, respond, "print_pdf_to_printer", "filePath");
}

void run_send_email_gmail(const InvokeRequest& r, Responder& respond) {
  constexpr const char* cmd = "send_email_gmail";
  std::array<std::string, 7> v;
  const char* keys[] = {"accessToken", "toEmail",   "toName",  "subject",
                        "body",        "fromEmail", "fromName"};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!text(r, cmd, keys[i], v[i], respond)) return;
  }
  send_email_gmail(v[0], v[1], v[2], v[3], v[4], v[5], v[6], respond);
}

void run_save_and_open_pdf(const InvokeRequest& r, Responder& respond) {
  std::string pdf, file_name;
  if (!text(r, "save_and_open_pdf", "pdfBase64", pdf, respond)) return;
  if (!text(r, "save_and_open_pdf", "fileName", file_name, respond)) return;
  save_and_open_pdf(r.app, pdf, file_name, respond);
}

void run_start_google_oauth(const InvokeRequest& r, Responder& respond) {
  std::optional<std::string> hint;
  if (!optional_text(r, "start_google_oauth", "loginHint", hint, respond)) return;
  start_google_oauth(r.app, hint, respond);
}

void run_exchange_google_code(const InvokeRequest& r, Responder& respond) {
  std::string code;
  std::optional<std::string> redirect;
  if (!text(r, "exchange_google_code", "code", code, respond)) return;
  if (!optional_text(r, "exchange_google_code", "redirectUriOverride", redirect, respond)) return;
  exchange_google_code(code, redirect, respond);
}

void run_exchange_google_code_mobile(const InvokeRequest& r, Responder& respond) {
  std::string code;
  if (!text(r, "exchange_google_code_mobile", "code", code, respond)) return;
  exchange_google_code_mobile(code, respond);
}

void run_refresh_google_token(const InvokeRequest& r, Responder& respond) {
  std::string token;
  if (!text(r, "refresh_google_token", "refreshToken", token, respond)) return;
  refresh_google_token(token, respond);
}

void run_reset_camera_permissions(const InvokeRequest& r, Responder& respond) {
  reset_camera_permissions(r.app, respond);
}

void run_get_secret(const InvokeRequest& r, Responder& respond) {
  std::string name;
  if (!text(r, "get_secret", "name", name, respond)) return;
  get_secret(r.app, name, respond);
}

void run_set_secret(const InvokeRequest& r, Responder& respond) {
  std::string name, value;
  if (!text(r, "set_secret", "name", name, respond)) return;
  if (!text(r, "set_secret", "value", value, respond)) return;
  set_secret(r.app, name, value, respond);
}

void run_delete_secret(const InvokeRequest& r, Responder& respond) {
  std::string name;
  if (!text(r, "delete_secret", "name", name, respond)) return;
  delete_secret(r.app, name, respond);
}

void run_secret_store_lasts(const InvokeRequest& r, Responder& respond) {
  secret_store_lasts(r.app, respond);
}

constexpr std::array<CommandEntry, 19> kCommands = {{
    {"send_email", false, run_send_email},
    {"test_email_connection", false, run_test_email_connection},
    {"get_google_auth_url", false, run_get_google_auth_url},
    {"get_google_auth_url_mobile", false, run_get_google_auth_url_mobile},
    {"get_system_printers", false, run_get_system_printers},
    {"print_pdf_direct", false, run_print_pdf_direct},
    {"print_file_to_printer", false, run_print_file_to_printer},
    {"print_pdf_to_printer", false, run_print_pdf_to_printer},
    {"send_email_gmail", true, run_send_email_gmail},
    {"save_and_open_pdf", true, run_save_and_open_pdf},
    {"start_google_oauth", true, run_start_google_oauth},
    {"exchange_google_code", true, run_exchange_google_code},
    {"exchange_google_code_mobile", true, run_exchange_google_code_mobile},
    {"refresh_google_token", true, run_refresh_google_token},
    {"reset_camera_permissions", true, run_reset_camera_permissions},
    // The secret store (D-Bus round trips: never on the window thread).
    {"get_secret", true, run_get_secret},
    {"set_secret", true, run_set_secret},
    {"delete_secret", true, run_delete_secret},
    {"secret_store_lasts", true, run_secret_store_lasts},
}};

}  // namespace

bool dispatch_command(InvokeRequest&& request, Responder respond) {
  for (const auto& entry : kCommands) {
    if (entry.name != request.command) continue;
    if (!entry.task) {
      entry.run(request, respond);
      return true;
    }
    auto call = std::make_shared<InvokeRequest>(std::move(request));
    task_runtime().post(
        [call, respond = std::move(respond), run = entry.run]() mutable { run(*call, respond); });
    return true;
  }
  return false;
}

}  // namespace tamrodel
