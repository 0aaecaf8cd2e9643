/*
 * Answers a request for an embedded web asset. request_path_of turns the address into a relative
 * path. serve_asset tries that path, then with .html, then with /index.html, and finally
 * index.html itself. HTML answers get a Content-Security-Policy built from the server's policy and
 * the table's hashes.
 */
#include "context/serve_asset.h"

#include <glib.h>

#include <array>
#include <optional>

#include "context/content_type.h"
#include "context/csp_policy.h"
#include "util/utf8.h"

namespace tamrodel {

namespace {

// Percent-decoded by GLib; a text with a broken escape stays as it is (and names no asset).
std::string percent_decode(std::string_view text) {
  const std::string raw(text);
  gchar* decoded = g_uri_unescape_segment(raw.c_str(), nullptr, nullptr);
  if (decoded == nullptr) return repair_utf8(raw);
  std::string out(decoded);
  g_free(decoded);
  return repair_utf8(out);
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

const std::string* AssetResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::string request_path_of(std::string_view address, std::string_view origin) {
  const auto cut = address.find_first_of("?#");
  if (cut != std::string_view::npos) address = address.substr(0, cut);
  std::string_view path;
  if (address.substr(0, origin.size()) == origin) path = address.substr(origin.size());
  if (ends_with(path, "/")) path.remove_suffix(1);
  std::string decoded = percent_decode(path);
  if (decoded.empty()) return "index.html";
  if (decoded.front() == '/') decoded.erase(0, 1);
  return decoded;
}

AssetResponse serve_asset(const AssetServer& server, std::string_view address) {
  const std::string path = request_path_of(address, server.origin);
  const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html",
                                                 "index.html"};
  std::optional<std::string> body;
  std::string resolved;
  // The last candidate is index.html, so the 500 answer is given only when that asset is absent
  // too.
  for (const auto& candidate : candidates) {
    resolved = normalize_asset_key(candidate);
    body = server.table.find(resolved);
    if (body) break;
  }
  AssetResponse response;
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(server.origin));
  if (!body) {
    response.status = 500;
    response.headers.emplace_back("Content-Type", "text/plain");
    response.body = "asset not found: " + path;
    return response;
  }
  std::string csp;
  // CSP is added only when the found key ends in .html and a policy is set. The body goes through
  // repair_utf8 first.
  if (ends_with(resolved, ".html") && !server.policy.empty()) {
    *body = repair_utf8(*body);
    csp = compose_csp_header(server.policy, server.table.csp_hashes(resolved));
  }
  // The type is judged from the requested path and the body, not from the resolved key.
  response.headers.emplace_back("Content-Type", content_type_for(path, *body));
  if (!csp.empty()) response.headers.emplace_back("Content-Security-Policy", csp);
  response.body = std::move(*body);
  return response;
}

}  // namespace tamrodel
