// The host half of the invoke bridge: a script message handler with reply. Every message must
// come from a page of the application origin and carry the run's bridge token; the answer goes
// back as a JSON envelope text that the page parses (never spliced into script source).
#include <atomic>
#include <cstdio>
#include <memory>

#include "ipc/invoke.h"
#include "ipc/invoke_message.h"
#include "shell/bridge_script.h"
#include "shell/main_thread.h"
#include "shell/shell_app.h"
#include "startup/startup_clock.h"

namespace tamrodel::shell {

namespace {

// One reply still owed to the page. Completed exactly once, always on the main thread.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }

  void complete(const InvokeResult& result) {
    if (answered_.exchange(true)) return;
    const std::string text = reply_envelope_text(result);
    JSCValue* value = jsc_value_new_string(context_, text.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  std::atomic<bool> answered_{false};
};

void report_first_answer() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::printf("first-invoke-ms %.1f\n", milliseconds_since_process_start());
  std::fflush(stdout);
}

Responder make_responder(std::shared_ptr<PendingReply> pending, bool report_startup) {
  return [pending = std::move(pending), report_startup](InvokeResult result) mutable {
    auto carried = std::make_shared<InvokeResult>(std::move(result));
    run_on_main_thread([pending, carried, report_startup] {
      pending->complete(*carried);
      if (report_startup) report_first_answer();
    });
  };
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  auto* app = static_cast<ShellApp*>(data);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  Responder respond = make_responder(pending, app->options().report_startup);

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
