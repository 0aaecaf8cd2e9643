/*
 * Serves the page's fetch commands in stages. fetch decodes the client config, checks the first
 * address against the call's URL scope and lists a pending request under a new resource id.
 * fetch_send runs the exchange on a detached thread and answers with status, headers and a second
 * id for the body. fetch_read_body answers the body whole, queuing callers until the transfer
 * ends. The maps, counters and bodies are guarded by mutex_. The cancel flag is shared by a
 * pending request, its body and the running exchange, so fetch_cancel, fetch_cancel_body,
 * page_loading and the destructor all stop transfers through it.
 */
#include "plugins/http/http_plugin.h"

#include <thread>
#include "access/permission_authority.h"
#include "access/url_pattern.h"
#include "ipc/args.h"
#include "ipc/plugin_args.h"
#include "util/base64.h"

namespace tamrodel {

namespace {

const std::string kName = "http";

// Builds the full command name that read_args quotes in its error messages, e.g.
// "plugin:http|fetch_send".
std::string qualified(const std::string& command) { return "plugin:http|" + command; }

struct UrlScope {
  std::vector<UrlPattern> allow;
  std::vector<UrlPattern> deny;
};

// Entries that are not objects with a text "url", or whose pattern fails to parse, are dropped
// silently, so a malformed entry narrows the scope instead of failing the call.
UrlScope parse_url_scope(const ScopeSet& scope) {
  UrlScope parsed;
  auto read = [](const std::vector<Json>& values, std::vector<UrlPattern>& into) {
    for (const auto& value : values) {
      if (!value.is_object() || !value.contains("url") || !value["url"].is_string()) continue;
      if (auto pattern = UrlPattern::parse(value["url"].get<std::string>())) {
        into.push_back(std::move(*pattern));
      }
    }
  };
  read(scope.allow, parsed.allow);
  read(scope.deny, parsed.deny);
  return parsed;
}

bool has_line_break(const std::string& text) {
  // The explicit length of 3 is needed: built from the literal alone, the string would stop at the
  // NUL, and NUL would not be searched for. Refusing these keeps a name or value from splitting
  // into extra header lines.
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

struct RidArgs {
  ResourceId rid;
  void read(ArgReader& in) { in(plugin_args::kRid, rid); }
};

}  // namespace

// The request described by clientConfig.
void decode_arg(const Json& config, HttpRequestSpec& spec) {
  // Every refusal below is thrown as ArgValueError instead of being returned.
  auto invalid = [](const std::string& why) { return ArgValueError{why}; };
  if (!config.is_object()) throw invalid(invalid_type_message(config, "struct ClientConfig"));
  // Resetting first means fields absent from the config keep the struct defaults (GET, 10
  // redirects) and not values from an earlier decode.
  spec = HttpRequestSpec{};
  const auto method = config.find(plugin_args::kMethod);
  if (method != config.end() && !method->is_null()) {
    if (!method->is_string()) throw invalid(invalid_type_message(*method, "a string"));
    spec.method = method->get<std::string>();
    // The method is uppercased before the check, so "post" is sent as "POST". Only A–Z may remain,
    // so "M-SEARCH" or "GET " is refused, and the message quotes the spelling the page gave.
    for (char& c : spec.method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (spec.method.empty() ||
        spec.method.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
      throw invalid("invalid HTTP method " + method->get<std::string>());
    }
  }
  // A missing url is named only after every present field was read (as for every record).
  const auto url = config.find(plugin_args::kUrl);
  if (url != config.end()) {
    if (!url->is_string()) throw invalid(invalid_type_message(*url, "a string"));
    spec.url = url->get<std::string>();
  }
  const auto headers = config.find(plugin_args::kHeaders);
  if (headers != config.end() && !headers->is_null()) {
    if (!headers->is_array()) throw invalid(invalid_type_message(*headers, "a sequence"));
    for (const auto& pair : *headers) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        throw invalid("each header is a [name, value] pair of texts");
      }
      const auto name = pair[0].get<std::string>();
      const auto value = pair[1].get<std::string>();
      // Empty names and names holding ':' are refused because a colon would end the name early on
      // the wire. Values may contain colons.
      if (name.empty() || has_line_break(name) || has_line_break(value) ||
          name.find(':') != std::string::npos) {
        throw invalid("invalid header " + name);
      }
      spec.headers.emplace_back(name, value);
    }
  }
  const auto data = config.find(plugin_args::kData);
  if (data != config.end() && !data->is_null()) {
    if (!data->is_string()) throw invalid(invalid_type_message(*data, "a Base64 string"));
    auto bytes = base64_decode(data->get<std::string>());
    if (!bytes) throw invalid("data is not Base64");
    spec.body = std::move(*bytes);
  }
  const auto timeout = config.find(plugin_args::kConnectTimeout);
  if (timeout != config.end() && !timeout->is_null()) {
    // Any number at or above zero is accepted, fractional ones included, and get<std::int64_t>
    // turns it into a whole count of milliseconds.
    if (!timeout->is_number() || timeout->get<double>() < 0) {
      throw invalid(invalid_type_message(*timeout, "a number of milliseconds"));
    }
    spec.connect_timeout = std::chrono::milliseconds(timeout->get<std::int64_t>());
  }
  const auto redirects = config.find(plugin_args::kMaxRedirections);
  if (redirects != config.end() && !redirects->is_null()) {
    // Only integers pass, so 2.5 or -1 is refused, while 0 is accepted.
    if (!redirects->is_number_integer() || redirects->get<std::int64_t>() < 0) {
      throw invalid(invalid_type_message(*redirects, "a number"));
    }
    spec.max_redirections = redirects->get<std::size_t>();
  }
  // This runs last so that a badly typed field present in the config is reported before a missing
  // url.
  if (url == config.end()) throw invalid("missing field `url`");
}

namespace {

// clientConfig is read through decode_arg above.
struct FetchArgs {
  HttpRequestSpec spec;
  void read(ArgReader& in) { in(plugin_args::kClientConfig, spec); }
};

}  // namespace

HttpPlugin::HttpPlugin(HttpLimits limits) : limits_(limits) {}

// Sets every cancel flag so running exchanges stop, then blocks until each transfer thread has
// decremented in_flight_. Those threads capture this, so the wait keeps the object alive until the
// last one finishes.
HttpPlugin::~HttpPlugin() {
  std::unique_lock lock(mutex_);
  for (auto& [rid, pending] : requests_) pending.canceled->store(true);
  for (auto& [rid, body] : bodies_) body->canceled->store(true);
  idle_.wait(lock, [this] { return in_flight_ == 0; });
}

std::optional<std::string> HttpPlugin::setup(const PluginEnvironment& environment) {
  permissions_ = environment.permissions;
  return std::nullopt;
}

const std::string& HttpPlugin::name() const { return kName; }

UrlCheck HttpPlugin::scope_check(const InvokeRequest& request) const {
  // The command scopes of the grants that admitted the call, then the plugin's global scope.
  auto scope = std::make_shared<UrlScope>();
  // Without a permission authority both lists stay empty, and the check below refuses every
  // address.
  if (permissions_ != nullptr) {
    const std::function<UrlScope(const ScopeSet&)> parse = parse_url_scope;
    for (const auto& part : permissions_->command_scopes<UrlScope>(request.scope_keys, parse)) {
      scope->allow.insert(scope->allow.end(), part->allow.begin(), part->allow.end());
      scope->deny.insert(scope->deny.end(), part->deny.begin(), part->deny.end());
    }
    if (auto global = permissions_->global_scope<UrlScope>(kName, parse)) {
      scope->allow.insert(scope->allow.end(), global->allow.begin(), global->allow.end());
      scope->deny.insert(scope->deny.end(), global->deny.begin(), global->deny.end());
    }
  }
  // Deny patterns are tried before allow patterns, so an address matching both is refused. An
  // address that split_url cannot split is refused too, as is one matching neither list.
  return [scope](const std::string& url) -> std::optional<std::string> {
    const std::string refusal = "url not allowed on the configured scope: " + url;
    const auto parts = split_url(url);
    if (!parts) return refusal;
    for (const auto& pattern : scope->deny) {
      if (pattern.matches(*parts)) return refusal;
    }
    for (const auto& pattern : scope->allow) {
      if (pattern.matches(*parts)) return std::nullopt;
    }
    return refusal;
  };
}

InvokeResult HttpPlugin::fetch(const InvokeRequest& request) {
  auto args = read_args<FetchArgs>(request, qualified("fetch"));
  if (is_error(args)) return InvokeResult::failure(error_of(args));
  PendingRequest pending{std::move(value_of(args).spec), scope_check(request)};
  // Only the first address is checked here, so an out-of-scope fetch fails before any id is
  // issued. The same check travels with the request and is handed to the exchange for later
  // addresses.
  if (auto refusal = pending.check(pending.spec.url)) return InvokeResult::failure(*refusal);
  std::lock_guard lock(mutex_);
  // Request ids and body ids come from one counter, so the two kinds of id never collide.
  const auto rid = next_rid_++;
  requests_.emplace(rid, std::move(pending));
  return InvokeResult::success(rid);
}

void HttpPlugin::send(const InvokeRequest& request, Responder respond) {
  auto rid_read = read_args<RidArgs>(request, qualified("fetch_send"));
  if (is_error(rid_read)) {
    respond(InvokeResult::failure(error_of(rid_read)));
    return;
  }
  const auto rid = value_of(rid_read).rid.value;
  PendingRequest pending;
  {
    std::lock_guard lock(mutex_);
    const auto it = requests_.find(rid);
    if (it == requests_.end()) {
      respond(InvokeResult::failure("request resource id " + std::to_string(rid) + " is not open"));
      return;
    }
    // At most kMaxInFlight (64) transfers run at once. A refused request stays listed, so the page
    // can send it again later.
    if (in_flight_ >= kMaxInFlight) {
      respond(InvokeResult::failure("too many requests in progress"));
      return;
    }
    ++in_flight_;
    // Copying the struct copies the shared_ptr to the cancel flag, so a fetch_cancel that sets the
    // flag on the listed entry reaches the running thread.
    pending = it->second;  // stays listed, so that fetch_cancel can reach it
  }
  // Each transfer has a thread of its own, so that stalled ones never hold up the others; the
  // limits end every one of them.
  std::thread([this, rid, pending = std::move(pending), respond = std::move(respond)] {
    transfer(rid, pending, respond);
    // The decrement happens under the lock and is followed by a notification, so the destructor's
    // wait sees the change.
    std::lock_guard lock(mutex_);
    --in_flight_;
    idle_.notify_all();
  }).detach();
}

void HttpPlugin::transfer(std::uint64_t rid, const PendingRequest& pending,
                          const Responder& respond) {
  std::shared_ptr<ResponseBody> body;
  std::uint64_t body_rid = 0;
  // on_head runs on this thread when the head arrives. It registers a body under a new id and
  // answers fetch_send with the head and that id. If no head ever arrives, body stays null.
  const HttpResponseSink sink{[&](HttpResponseHead head) {
                                body = std::make_shared<ResponseBody>();
                                // Sharing the request's flag means fetch_cancel_body stops the
                                // download that is still feeding this body.
                                body->canceled = pending.canceled;
                                {
                                  std::lock_guard lock(mutex_);
                                  body_rid = next_rid_++;
                                  bodies_.emplace(body_rid, body);
                                }
                                Json headers = Json::array();
                                for (const auto& [name, value] : head.headers) {
                                  headers.push_back(Json::array({name, value}));
                                }
                                respond(InvokeResult::success(Json{{"status", head.status},
                                                                   {"statusText", head.status_text},
                                                                   {"url", head.url},
                                                                   {"headers", std::move(headers)},
                                                                   {"rid", body_rid}}));
                              },
                              [&](std::string_view chunk) {
                                // The lock is needed because fetch_read_body and page_loading
                                // touch the same body from other threads. After a cancel the body
                                // is off the map, but the shared_ptr here keeps it alive, and the
                                // appended bytes are simply never read.
                                std::lock_guard lock(mutex_);
                                body->data.append(chunk);
                              }};
  const auto error =
      perform_http_exchange(pending.spec, pending.check, pending.canceled, limits_, sink);
  // Without a head, the failure goes to fetch_send's own responder. If the exchange reported no
  // error text, a generic one is used.
  if (!body) {
    respond(InvokeResult::failure(error.value_or("error sending request: no response")));
    std::lock_guard lock(mutex_);
    requests_.erase(rid);
    return;
  }
  // Waiting readers are copied out and answered after the lock is released, so a responder that
  // re-enters the plugin does not block on mutex_.
  std::vector<Responder> readers;
  InvokeResult read_result;
  {
    std::lock_guard lock(mutex_);
    requests_.erase(rid);
    body->done = true;
    body->error = error;
    // When nobody is waiting, the finished body stays listed until a fetch_read_body call takes
    // it. When readers are waiting, each gets the same result and the body is released at once.
    if (!body->readers.empty()) {
      readers = std::exchange(body->readers, {});
      read_result = body_result(*body);
      bodies_.erase(body_rid);
    }
  }
  for (const auto& reader : readers) reader(read_result);
}

InvokeResult HttpPlugin::body_result(const ResponseBody& body) {
  // An error takes precedence over any data already received, so a body cut off halfway is never
  // answered as success.
  if (body.error) return InvokeResult::failure(*body.error);
  return InvokeResult::success(Json{{"data", base64_encode(body.data)}});
}

void HttpPlugin::page_loading() {
  std::vector<Responder> readers;
  {
    std::lock_guard lock(mutex_);
    // Running threads keep their own copies and body pointers, so clearing the maps only stops
    // them through the flags. Their later erase(rid) then finds nothing.
    for (auto& [rid, pending] : requests_) pending.canceled->store(true);
    for (auto& [rid, body] : bodies_) {
      body->canceled->store(true);
      for (auto& reader : std::exchange(body->readers, {})) readers.push_back(std::move(reader));
    }
    requests_.clear();
    bodies_.clear();
  }
  // Readers that were waiting are failed outside the lock, for the same reason as in transfer.
  for (const auto& reader : readers) reader(InvokeResult::failure("Request canceled"));
}

std::size_t HttpPlugin::open_resources() {
  std::lock_guard lock(mutex_);
  // Running transfers count as well, so a transfer still working after page_loading keeps this
  // number above zero.
  return requests_.size() + bodies_.size() + in_flight_;
}

bool HttpPlugin::handle(const std::string& command, const InvokeRequest& request,
                        Responder respond) {
  if (command == "fetch") {
    respond(fetch(request));
    return true;
  }
  if (command == "fetch_send") {
    send(request, std::move(respond));
    return true;
  }
  // Returning false tells the caller the command is not this plugin's.
  if (command != "fetch_read_body" && command != "fetch_cancel" && command != "fetch_cancel_body") {
    return false;
  }
  auto rid_read = read_args<RidArgs>(request, qualified(command));
  if (is_error(rid_read)) {
    respond(InvokeResult::failure(error_of(rid_read)));
    return true;
  }
  const auto rid = value_of(rid_read).rid.value;
  InvokeResult result = InvokeResult::success(nullptr);
  {
    std::lock_guard lock(mutex_);
    // A cancel for an unknown id still answers success with null. The request stays listed until
    // its transfer ends or the page is replaced.
    if (command == "fetch_cancel") {
      const auto it = requests_.find(rid);
      if (it != requests_.end()) it->second.canceled->store(true);
    } else if (command == "fetch_cancel_body") {
      const auto it = bodies_.find(rid);
      if (it != bodies_.end()) {
        it->second->canceled->store(true);  // the rest of it is not downloaded
        bodies_.erase(it);
      }
    } else {
      const auto it = bodies_.find(rid);
      if (it == bodies_.end()) {
        result =
            InvokeResult::failure("response resource id " + std::to_string(rid) + " is not open");
      } else if (!it->second->done) {
        it->second->readers.push_back(std::move(respond));  // answered when the body is whole
        return true;
      } else {
        // Reading consumes the body: a second fetch_read_body on the same id gets "is not open".
        result = body_result(*it->second);
        bodies_.erase(it);
      }
    }
  }
  respond(std::move(result));
  return true;
}

}  // namespace tamrodel
