// The bodies of the application commands, given their arguments already read. A body either
// answers at once (it returns the answer) or is handed the responder and answers through it,
// possibly later; `app` is the running application (null outside the shell).
#pragma once

#include "commands/command_args.h"
#include "ipc/app_handle.h"
#include "ipc/invoke.h"

namespace tamrodel {

// E-mail and Google sign-in.
void send_email(AppHandle* app, const SendEmailArgs& args, Responder respond);
void test_email_connection(AppHandle* app, const EmailConnectionArgs& args, Responder respond);
InvokeResult get_google_auth_url(const NoArgs& args);
InvokeResult get_google_auth_url_mobile(const LoginHintArgs& args);
void send_email_gmail(AppHandle* app, const GmailSendArgs& args, Responder respond);
void start_google_oauth(AppHandle* app, const LoginHintArgs& args, Responder respond);
void exchange_google_code(AppHandle* app, const ExchangeCodeArgs& args, Responder respond);
void exchange_google_code_mobile(AppHandle* app, const MobileCodeArgs& args, Responder respond);
void refresh_google_token(AppHandle* app, const RefreshTokenArgs& args, Responder respond);

// Printing.
InvokeResult get_system_printers(const NoArgs& args);
InvokeResult print_pdf_direct(const PrintPdfArgs& args);
InvokeResult print_file_to_printer(const PrintFileArgs& args);
InvokeResult print_pdf_to_printer(const PrintFileArgs& args);
void save_and_open_pdf(AppHandle* app, const SavePdfArgs& args, Responder respond);

// Camera.
void reset_camera_permissions(AppHandle* app, const NoArgs& args, Responder respond);

// Secrets.
void get_secret(AppHandle* app, const SecretNameArgs& args, Responder respond);
void set_secret(AppHandle* app, const SetSecretArgs& args, Responder respond);
void delete_secret(AppHandle* app, const SecretNameArgs& args, Responder respond);
// True when the secret store outlives the run.
void secret_store_lasts(AppHandle* app, const NoArgs& args, Responder respond);

// Updates: a new version's file from the vendor service, and handing it to the desktop.
InvokeResult download_file(const DownloadFileArgs& args);
void open_file(AppHandle* app, const OpenFileArgs& args, Responder respond);

}  // namespace tamrodel
