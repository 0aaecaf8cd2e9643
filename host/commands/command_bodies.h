// The bodies of the application commands, given their arguments already read. Sync bodies
// answer at once; task bodies run on the task runtime and answer through the responder.
#pragma once

#include <optional>
#include <string>

#include "commands/email_args.h"
#include "ipc/app_handle.h"
#include "ipc/invoke.h"

namespace tamrodel {

// E-mail and Google sign-in.
InvokeResult send_email(const EmailConfig& config, const EmailRequest& request);
InvokeResult test_email_connection(const EmailConfig& config);
InvokeResult get_google_auth_url();
InvokeResult get_google_auth_url_mobile(const std::optional<std::string>& login_hint);
void send_email_gmail(const std::string& access_token, const std::string& to_email,
                      const std::string& to_name, const std::string& subject,
                      const std::string& body, const std::string& from_email,
                      const std::string& from_name, Responder respond);
void start_google_oauth(AppHandle* app, const std::optional<std::string>& login_hint,
                        Responder respond);
void exchange_google_code(const std::string& code,
                          const std::optional<std::string>& redirect_uri_override,
                          Responder respond);
void exchange_google_code_mobile(const std::string& code, Responder respond);
void refresh_google_token(const std::string& refresh_token, Responder respond);

// Printing.
InvokeResult get_system_printers();
InvokeResult print_pdf_direct(const std::string& pdf_base64, const std::string& printer_name);
InvokeResult print_file_to_printer(const std::string& file_path, const std::string& printer_name);
InvokeResult print_pdf_to_printer(const std::string& file_path, const std::string& printer_name);
void save_and_open_pdf(AppHandle* app, const std::string& pdf_base64, const std::string& file_name,
                       Responder respond);

// Camera.
void reset_camera_permissions(AppHandle* app, Responder respond);

// Secrets.
void get_secret(AppHandle* app, const std::string& name, Responder respond);
void set_secret(AppHandle* app, const std::string& name, const std::string& value,
                Responder respond);
void delete_secret(AppHandle* app, const std::string& name, Responder respond);
// True when the secret store outlives the run.
void secret_store_lasts(AppHandle* app, Responder respond);

}  // namespace tamrodel
