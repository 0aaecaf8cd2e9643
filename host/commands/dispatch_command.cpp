#include "commands/dispatch_command.h"

#include <array>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>

#include "commands/command_bodies.h"
#include "ipc/args.h"
#include "util/task_pool.h"

namespace tamrodel {

namespace {

// Where a command's body runs: on the window thread before dispatch returns, or on the task
// runtime. Anything that may block (files, printers, the network, D-Bus) is a task.
enum class Runs { on_window_thread, as_task };

using Handler = void (*)(const InvokeRequest&, Responder&);

struct CommandEntry {
  std::string_view name;
  Runs runs;
  Handler run;
};

// Reads the command's argument struct and hands it to the body; a key that cannot be read
// answers the call with its error text and the body does not run.
template <typename Args, auto Body>
void command(const InvokeRequest& request, Responder& respond) {
  auto args = read_args<Args>(request, request.command);
  if (is_error(args)) {
    respond(InvokeResult::failure(error_of(args)));
    return;
  }
  if constexpr (std::is_invocable_r_v<InvokeResult, decltype(Body), const Args&>) {
    respond(Body(value_of(args)));
  } else {
    Body(request.app, value_of(args), respond);
  }
}

// To add a command: its argument struct in command_args.h (keys in the order they are read),
// its body in command_bodies.h (`InvokeResult body(const Args&)`, or
// `void body(AppHandle*, const Args&, Responder)` when it answers later), one line here, and its
// keys in the page's argument module (web/host-api/plugin-args.ts).
constexpr std::array<CommandEntry, 21> kCommands = {{
    {"send_email", Runs::as_task, command<SendEmailArgs, send_email>},
    {"test_email_connection", Runs::as_task, command<EmailConnectionArgs, test_email_connection>},
    {"get_google_auth_url", Runs::on_window_thread, command<NoArgs, get_google_auth_url>},
    {"get_google_auth_url_mobile", Runs::on_window_thread,
     command<LoginHintArgs, get_google_auth_url_mobile>},
    {"get_system_printers", Runs::as_task, command<NoArgs, get_system_printers>},
    {"print_pdf_direct", Runs::as_task, command<PrintPdfArgs, print_pdf_direct>},
    {"print_file_to_printer", Runs::as_task, command<PrintFileArgs, print_file_to_printer>},
    {"print_pdf_to_printer", Runs::as_task, command<PrintFileArgs, print_pdf_to_printer>},
    {"send_email_gmail", Runs::as_task, command<GmailSendArgs, send_email_gmail>},
    {"save_and_open_pdf", Runs::as_task, command<SavePdfArgs, save_and_open_pdf>},
    {"start_google_oauth", Runs::as_task, command<LoginHintArgs, start_google_oauth>},
    {"exchange_google_code", Runs::as_task, command<ExchangeCodeArgs, exchange_google_code>},
    {"exchange_google_code_mobile", Runs::as_task,
     command<MobileCodeArgs, exchange_google_code_mobile>},
    {"refresh_google_token", Runs::as_task, command<RefreshTokenArgs, refresh_google_token>},
    {"reset_camera_permissions", Runs::as_task, command<NoArgs, reset_camera_permissions>},
    {"get_secret", Runs::as_task, command<SecretNameArgs, get_secret>},
    {"set_secret", Runs::as_task, command<SetSecretArgs, set_secret>},
    {"delete_secret", Runs::as_task, command<SecretNameArgs, delete_secret>},
    {"secret_store_lasts", Runs::as_task, command<NoArgs, secret_store_lasts>},
    {"download_file", Runs::as_task, command<DownloadFileArgs, download_file>},
    {"open_file", Runs::as_task, command<OpenFileArgs, open_file>},
}};

// A body that throws answers its call with the reason instead of ending the process.
void run_guarded(Handler run, const InvokeRequest& request, Responder& respond) {
  try {
    run(request, respond);
  } catch (const std::exception& error) {
    respond(InvokeResult::failure(request.command + " failed: " + error.what()));
  } catch (...) {
    respond(InvokeResult::failure(request.command + " failed"));
  }
}

}  // namespace

bool dispatch_command(InvokeRequest&& request, Responder respond) {
  for (const auto& entry : kCommands) {
    if (entry.name != request.command) continue;
    if (entry.runs == Runs::on_window_thread) {
      run_guarded(entry.run, request, respond);
      return true;
    }
    auto call = std::make_shared<InvokeRequest>(std::move(request));
    task_runtime().post([call, respond = std::move(respond), run = entry.run]() mutable {
      run_guarded(run, *call, respond);
    });
    return true;
  }
  return false;
}

}  // namespace tamrodel
