#include "mail/google_sign_in.h"

#include <libsoup/soup.h>

#include <thread>

#include "mail/callback_query.h"
#include "mail/consent_url.h"
#include "mail/pkce.h"

namespace tamrodel {

namespace {

constexpr const char* kCallbackPath = "/oauth/callback";

constexpr const char* kSuccessPage = R"(<!DOCTYPE html>
<html dir="rtl">
<head>
<meta charset="utf-8">
<title>התחברות הצליחה</title>
<style>
body { background: #f0f2f5; font-family: Arial, sans-serif; display: flex; justify-content: center; align-items: center; min-height: 100vh; margin: 0; }
.box { background: white; padding: 40px; border-radius: 12px; box-shadow: 0 2px 10px rgba(0, 0, 0, 0.1); text-align: center; }
.icon { font-size: 48px; margin-bottom: 20px; }
</style>
</head>
<body>
<div class="box">
<div class="icon">&#x2705;</div>
<h1>התחברות הצליחה!</h1>
<p>אפשר לסגור את החלון הזה ולחזור לתוכנה.</p>
</div>
</body>
</html>
)";

constexpr const char* kErrorPage = R"(<!DOCTYPE html>
<html dir="rtl">
<head>
<meta charset="utf-8">
<title>שגיאה</title>
</head>
<body>
<h1>שגיאה בהתחברות</h1>
<p>נסה שוב.</p>
</body>
</html>
)";

// What the listener has seen so far.
struct Wait {
  std::string state;
  int max_requests = 0;
  int requests = 0;
  bool over = false;
  std::optional<std::string> code;
  SoupServerMessage* held = nullptr;  // the browser's callback, answered after the exchange
};

void set_page(SoupServerMessage* message, const char* page) {
  soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
  soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, page,
                                   std::char_traits<char>::length(page));
}

// The code of a callback query that also carries this sign-in's state.
std::optional<std::string> code_in(const char* query, const std::string& state) {
  if (query == nullptr) return std::nullopt;
  auto found = read_callback_query(query);
  if (!found.code || !found.state || !equal_in_constant_time(*found.state, state)) {
    return std::nullopt;
  }
  return found.code;
}

void on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                gpointer data) {
  auto* wait = static_cast<Wait*>(data);
  soup_message_headers_replace(soup_server_message_get_response_headers(message), "Connection",
                               "close");
  if (wait->over) {
    soup_server_message_set_status(message, SOUP_STATUS_SERVICE_UNAVAILABLE, nullptr);
    return;
  }
  ++wait->requests;
  const bool callback = g_strcmp0(path, kCallbackPath) == 0 &&
                        g_strcmp0(soup_server_message_get_method(message), "GET") == 0;
  if (!callback) {
    soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
  } else if (auto code =
                 code_in(g_uri_get_query(soup_server_message_get_uri(message)), wait->state)) {
    wait->code = std::move(code);
    wait->held = SOUP_SERVER_MESSAGE(g_object_ref(message));
    soup_server_message_pause(message);
    wait->over = true;
    return;
  } else {
    set_page(message, kErrorPage);
  }
  if (wait->requests >= wait->max_requests) wait->over = true;
}

gboolean on_time_up(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

void on_finished(SoupServerMessage*, gpointer data) { *static_cast<bool*>(data) = true; }

// The listener's main context, its server and the bound port, torn down in order.
class Listener {
 public:
  Listener() : context_(g_main_context_new()) {
    g_main_context_push_thread_default(context_);
    server_ = SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, nullptr));
  }
  ~Listener() {
    // Answers already made go out before the connections are closed.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    soup_server_disconnect(server_);
    g_object_unref(server_);
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  bool bind(std::uint16_t port) {
    GSocketAddress* address = g_inet_socket_address_new_from_string("127.0.0.1", port);
    GError* error = nullptr;
    const bool bound =
        soup_server_listen(server_, address, static_cast<SoupServerListenOptions>(0), &error);
    g_object_unref(address);
    if (error != nullptr) g_error_free(error);
    return bound;
  }

  // Serves requests until `flag` is set or the time is up.
  void run_until(const bool& flag, std::chrono::milliseconds limit) {
    bool time_up = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(limit.count()));
    g_source_set_callback(timer, on_time_up, &time_up, nullptr);
    g_source_attach(timer, context_);
    while (!flag && !time_up) g_main_context_iteration(context_, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
  }

  SoupServer* server() { return server_; }

 private:
  GMainContext* context_;
  SoupServer* server_;
};

}  // namespace

GoogleAuthOutcome run_google_sign_in(const SignInOptions& options,
                                     const std::string& consent_endpoint,
                                     const std::string& client_id,
                                     const std::optional<std::string>& login_hint,
                                     const OpenConsentPage& open_consent_page,
                                     const ExchangeCode& exchange_code) {
  Listener listener;
  bool bound = false;
  for (int attempt = 1; attempt <= options.bind_attempts && !bound; ++attempt) {
    bound = listener.bind(options.port);
    if (!bound && attempt < options.bind_attempts) std::this_thread::sleep_for(options.bind_pause);
  }
  if (!bound) return std::string(kPortBusyText);

  const std::string verifier = random_url_token();
  const SignInProof proof{random_url_token(), s256_code_challenge(verifier)};
  Wait wait;
  wait.state = proof.state;
  wait.max_requests = options.max_requests;
  soup_server_add_handler(listener.server(), nullptr, on_request, &wait, nullptr);

  const std::string url = consent_url(consent_endpoint, client_id, kRedirectUri, login_hint, proof);
  if (auto error = open_consent_page(url)) return "Failed to open browser: " + *error;

  listener.run_until(wait.over, options.deadline);
  if (!wait.code) return std::string(kNoCodeText);

  // The browser is told "success" only once the code has been exchanged.
  auto outcome = exchange_code(*wait.code, verifier);
  bool finished = false;
  g_signal_connect(wait.held, "finished", G_CALLBACK(on_finished), &finished);
  set_page(wait.held,
           std::holds_alternative<GoogleAuthResult>(outcome) ? kSuccessPage : kErrorPage);
  soup_server_message_unpause(wait.held);
  listener.run_until(finished, std::chrono::seconds(5));
  g_signal_handlers_disconnect_by_data(wait.held, &finished);
  g_object_unref(wait.held);
  return outcome;
}

}  // namespace tamrodel
