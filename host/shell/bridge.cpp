// The host half of the invoke bridge: a script message handler with reply. Every message must
// come from a page of the application origin and carry the run's bridge token; the answer goes
// back as a JSON envelope text that the page parses (never spliced into script source).
#include <cstdio>
#include <memory>

#include "ipc/invoke.h"
#include "ipc/invoke_message.h"
#include "ipc/pending_calls.h"
#include "shell/bridge_script.h"
#include "shell/main_thread.h"
#include "shell/shell_app.h"
#include "shell/window_thread.h"
#include "startup/startup_clock.h"

namespace tamrodel::shell {

namespace {

void unref_context(JSCContext* context) { g_object_unref(context); }

// What one call owes the page: its reply, and the script context its answer is made in.
struct HeldReply {
  WindowThreadRef<WebKitScriptMessageReply> reply;
  WindowThreadRef<JSCContext> context;
};

// The calls of every page still waiting for an answer. It lives as long as the process: a task
// may still hold a responder when the window is gone.
PendingCalls& pending_calls() {
  static auto* calls = new PendingCalls(run_on_main_thread);
  return *calls;
}

void report_first_answer() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::printf("first-invoke-ms %.1f\n", milliseconds_since_process_start());
  std::fflush(stdout);
}

// The page's reply and the script context its answer is made in stay in the completion, which
// lives on the window's thread only; workers get a responder that carries the answer there.
Responder open_reply(WebKitScriptMessageReply* reply, JSCContext* context, bool report_startup) {
  auto held = std::make_shared<HeldReply>(
      HeldReply{{webkit_script_message_reply_ref(reply), webkit_script_message_reply_unref,
                 "WebKitScriptMessageReply"},
                {JSC_CONTEXT(g_object_ref(context)), unref_context, "JSCContext"}});
  return pending_calls().open([held, report_startup](const InvokeResult& result) {
    expect_window_thread("the reply to a call from the page");
    const std::string text = reply_envelope_text(result);
    JSCValue* value = jsc_value_new_string(held->context.get(), text.c_str());
    webkit_script_message_reply_return_value(held->reply.get(), value);
    g_object_unref(value);
    if (report_startup) report_first_answer();
  });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* app = static_cast<ShellApp*>(data);
  Responder respond =
      open_reply(reply, jsc_value_get_context(message), app->options().report_startup);

  try {
    char* raw = jsc_value_to_string(message);
    auto parsed = parse_invoke_message(raw != nullptr ? std::string_view(raw) : "");
    g_free(raw);
    if (auto* refusal = std::get_if<std::string>(&parsed)) {
      respond(InvokeResult::failure(*refusal));
      return TRUE;
    }
    auto& envelope = std::get<InvokeMessage>(parsed);
    InvokeRequest request;
    request.command = std::move(envelope.command);
    request.origin = app->main_view() != nullptr ? current_origin(app->main_view()) : "";
    request.window_label = app->context().config.windows.front().label;
    if (envelope.token != app->bridge_token() || request.origin != kAppOrigin) {
      respond(InvokeResult::failure("Command " + request.command +
                                    " not allowed: the call did not "
                                    "come from the application's own page"));
      return TRUE;
    }
    request.app = app;
    request.bytes_payload = envelope.bytes_payload;
    request.args = std::move(envelope.args);
    app->router().route(std::move(request), respond);
  } catch (const std::exception& error) {
    // Whatever the message held, it ends as this call's answer, never the process.
    respond(InvokeResult::failure(std::string("invoke failed: ") + error.what()));
  }
  return TRUE;
}

}  // namespace

void connect_bridge(WebKitUserContentManager* manager, ShellApp& app) {
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, kBridgeHandlerName, nullptr);
  const std::string signal =
      std::string("script-message-with-reply-received::") + kBridgeHandlerName;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), &app);
}

}  // namespace tamrodel::shell
