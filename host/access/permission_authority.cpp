/*
 * Decides whether a call from the page may pass. check_command_access narrows a command key's
 * grants to those matching the call's origin and window or web view label. A denied key wins over
 * any allowed grant. decide turns the result into a refusal text or into the scope keys the
 * admitted call carries.
 */
#include "access/permission_authority.h"

#include "access/wildcard.h"

namespace tamrodel {

namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

// A local grant matches only a local call. A non-local grant matches only a non-local call whose
// URL fits its pattern.
bool origin_matches(const GrantOrigin& grant, const CallOrigin& call) {
  if (grant.local || call.local) return grant.local == call.local;
  return wildcard_match(grant.url_pattern, call.url);
}

bool labels_match(const CommandGrant& grant, const std::string& window_label,
                  const std::string& webview_label) {
  // A grant matches when any web view pattern or any window pattern matches. With both lists empty
  // it matches nothing.
  for (const auto& pattern : grant.webviews) {
    if (pattern.matches(webview_label)) return true;
  }
  for (const auto& pattern : grant.windows) {
    if (pattern.matches(window_label)) return true;
  }
  return false;
}

}  // namespace

PermissionAuthority::PermissionAuthority(PermissionTable table, ManifestMap manifests)
    : table_(std::move(table)), manifests_(std::move(manifests)) {}

std::optional<std::vector<CommandGrant>> PermissionAuthority::check_command_access(
    const std::string& key, const std::string& window_label, const std::string& webview_label,
    const CallOrigin& origin) const {
  std::lock_guard lock(mutex_);
  if (table_.denied.count(key) != 0) return std::nullopt;
  const auto allowed = table_.allowed.find(key);
  if (allowed == table_.allowed.end()) return std::nullopt;
  std::vector<CommandGrant> kept;
  for (const auto& grant : allowed->second) {
    if (origin_matches(grant.origin, origin) && labels_match(grant, window_label, webview_label)) {
      kept.push_back(grant);
    }
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

std::optional<std::string> PermissionAuthority::decide(InvokeRequest& request,
                                                       const std::string& app_origin) const {
  // The call counts as local only when its origin equals the app origin exactly.
  const CallOrigin origin{request.origin == app_origin, request.origin};
  // The window and its one web view share their label.
  auto grants =
      check_command_access(request.command, request.window_label, request.window_label, origin);
  const bool plugin_call = request.command.rfind(kPluginPrefix, 0) == 0;
  // Without matching grants, only a local call to a non-plugin command passes, and only when
  // application_permissions is off; it then carries no scope keys.
  if (!grants && (plugin_call || !origin.local || table_.application_permissions)) {
    return "Command " + request.command + " not allowed by ACL";
  }
  // Cleared first, so the request ends with only this decision's keys.
  request.scope_keys.clear();
  if (grants) {
    for (const auto& grant : *grants) {
      if (grant.scope_key) request.scope_keys.push_back(*grant.scope_key);
    }
  }
  return std::nullopt;
}

}  // namespace tamrodel
