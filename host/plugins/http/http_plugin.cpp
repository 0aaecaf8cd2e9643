#include "plugins/http/http_plugin.h"

#include "access/permission_authority.h"
#include "access/url_pattern.h"
#include "ipc/args.h"
#include "ipc/plugin_args.h"
#include "util/base64.h"
#include "util/sha256.h"

namespace tamrodel {

namespace {

const std::string kName = "http";

std::string qualified(const std::string& command) { return "plugin:http|" + command; }

struct UrlScope {
  std::vector<UrlPattern> allow;
  std::vector<UrlPattern> deny;
};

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
  return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

struct RidArgs {
  ResourceId rid;
  void read(ArgReader& in) { in(plugin_args::kRid, rid); }
};

}  // namespace

// The request described by clientConfig.
void decode_arg(const Json& config, HttpRequestSpec& spec) {
  auto invalid = [](const std::string& why) { return ArgValueError{why}; };
  if (!config.is_object()) throw invalid(invalid_type_message(config, "struct ClientConfig"));
  spec = HttpRequestSpec{};
  const auto method = config.find(plugin_args::kMethod);
  if (method != config.end() && !method->is_null()) {
    if (!method->is_string()) throw invalid(invalid_type_message(*method, "a string"));
    spec.method = method->get<std::string>();
    for (char& c : spec.method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (spec.method.empty() ||
        spec.method.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) {
      throw invalid("invalid HTTP method " + method->get<std::string>());
    }
  }
  const auto url = config.find(plugin_args::kUrl);
  if (url == config.end()) throw invalid("missing field `url`");
  if (!url->is_string()) throw invalid(invalid_type_message(*url, "a string"));
  spec.url = url->get<std::string>();
  const auto headers = config.find(plugin_args::kHeaders);
  if (headers != config.end() && !headers->is_null()) {
    if (!headers->is_array()) throw invalid(invalid_type_message(*headers, "a sequence"));
    for (const auto& pair : *headers) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        throw invalid("each header is a [name, value] pair of texts");
      }
      const auto name = pair[0].get<std::string>();
      const auto value = pair[1].get<std::string>();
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
    if (!timeout->is_number() || timeout->get<double>() < 0) {
      throw invalid(invalid_type_message(*timeout, "a number of milliseconds"));
    }
    spec.connect_timeout = std::chrono::milliseconds(timeout->get<std::int64_t>());
  }
  const auto redirects = config.find(plugin_args::kMaxRedirections);
  if (redirects != config.end() && !redirects->is_null()) {
    if (!redirects->is_number_integer() || redirects->get<std::int64_t>() < 0) {
      throw invalid(invalid_type_message(*redirects, "a number"));
    }
    spec.max_redirections = redirects->get<std::size_t>();
  }
}

namespace {

struct FetchArgs {
  HttpRequestSpec spec;
  void read(ArgReader& in) { in(plugin_args::kClientConfig, spec); }
};

}  // namespace

HttpPlugin::HttpPlugin() = default;
HttpPlugin::~HttpPlugin() {
  std::lock_guard lock(mutex_);
  for (auto& [rid, pending] : requests_) pending.canceled->store(true);
}

std::optional<std::string> HttpPlugin::setup(const PluginEnvironment& environment) {
  permissions_ = environment.permissions;
  return std::nullopt;
}

const std::string& HttpPlugin::name() const { return kName; }

UrlCheck HttpPlugin::scope_check(const InvokeRequest& request) const {
  // The command scopes of the grants that admitted the call, then the plugin's global scope.
  auto scope = std::make_shared<UrlScope>();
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
  if (auto refusal = pending.check(pending.spec.url)) return InvokeResult::failure(*refusal);
  std::lock_guard lock(mutex_);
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
    pending = it->second;  // stays listed, so that fetch_cancel can reach it
  }
  pool_.post([this, rid, pending, respond = std::move(respond)] {
    auto outcome = perform_http_exchange(pending.spec, pending.check, pending.canceled);
    InvokeResult result;
    {
      std::lock_guard lock(mutex_);
      requests_.erase(rid);
      if (auto* error = std::get_if<std::string>(&outcome)) {
        result = InvokeResult::failure(*error);
      } else {
        auto& response = std::get<HttpResponseData>(outcome);
        Json headers = Json::array();
        for (const auto& [name, value] : response.headers) {
          headers.push_back(Json::array({name, value}));
        }
        const auto response_rid = next_rid_++;
        bodies_.emplace(response_rid, std::move(response.body));
        result = InvokeResult::success(Json{{"status", response.status},
                                            {"statusText", response.status_text},
                                            {"url", response.url},
                                            {"headers", std::move(headers)},
                                            {"rid", response_rid}});
      }
    }
    respond(std::move(result));
  });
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
    if (command == "fetch_cancel") {
      const auto it = requests_.find(rid);
      if (it != requests_.end()) it->second.canceled->store(true);
    } else if (command == "fetch_cancel_body") {
      bodies_.erase(rid);
    } else {
      const auto it = bodies_.find(rid);
      if (it == bodies_.end()) {
        result =
            InvokeResult::failure("response resource id " + std::to_string(rid) + " is not open");
      } else {
        result = InvokeResult::success(Json{{"data", base64_encode(it->second)}});
        bodies_.erase(it);
      }
    }
  }
  respond(std::move(result));
  return true;
}

}  // namespace tamrodel
