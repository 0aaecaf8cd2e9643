/*
 * Builds the permission table the authority checks. It maps command keys to grant lists, each tied
 * to the main window label, and adds the scope sets that grants point to. Grants come from whole
 * default sets, single permissions, and two keys added directly. All of them are looked up in
 * manifests that must already be built; a missing identifier throws logic_error. The vendor and
 * e-mail service addresses fill the one command scope, under kVendorScopeKey, which the fetch
 * grant carries.
 */
#include "access/permission_table.h"

#include <stdexcept>

#include "context/url_origin.h"

namespace tamrodel {

namespace {

constexpr const char* kMainWindow = "main";

// Command keys name the shell's built-in plugins without their "core:" prefix.
std::string command_key(const std::string& plugin_key, const std::string& command) {
  // For example, core:window with close gives plugin:window|close, and sql with select gives
  // plugin:sql|select.
  const std::string core = "core:";
  const std::string plugin =
      plugin_key.rfind(core, 0) == 0 ? plugin_key.substr(core.size()) : plugin_key;
  return "plugin:" + plugin + "|" + command;
}

// Default origin, the main window as its one window pattern, and no web view patterns.
CommandGrant local_main_grant(std::optional<std::uint64_t> scope_key = std::nullopt) {
  return CommandGrant{GrantOrigin{}, {LabelPattern(kMainWindow)}, {}, scope_key};
}

const Permission& permission_of(const ManifestMap& manifests, const std::string& plugin_key,
                                const std::string& identifier) {
  const auto manifest = manifests.find(plugin_key);
  if (manifest == manifests.end()) throw std::logic_error("no manifest " + plugin_key);
  const auto permission = manifest->second.permissions.find(identifier);
  if (permission == manifest->second.permissions.end()) {
    throw std::logic_error("no permission " + plugin_key + ":" + identifier);
  }
  return permission->second;
}

void grant(PermissionTable& table, const std::string& plugin_key, const Permission& permission,
           std::optional<std::uint64_t> scope_key = std::nullopt) {
  // Adds one grant per allowed command and ignores the permission's denied commands and scopes, so
  // granting a permission twice stacks identical grants under one key.
  for (const auto& command : permission.allowed_commands) {
    table.allowed[command_key(plugin_key, command)].push_back(local_main_grant(scope_key));
  }
}

}  // namespace

std::vector<std::string> vendor_scope_patterns(const std::string& vendor_api_base) {
  auto origin = origin_of(vendor_api_base);
  if (!origin) throw std::runtime_error("invalid vendor service address " + vendor_api_base);
  const std::string port = origin->port.empty() ? "" : ":" + origin->port;
  return {origin->scheme + "://" + origin->host + port + "/*",
          origin->scheme + "://*." + origin->host + port + "/*"};
}

PermissionTable build_permission_table(const ManifestMap& manifests,
                                       const std::string& vendor_api_base,
                                       const std::string& email_api_base) {
  PermissionTable table;
  // Whole default sets of these plugins.
  for (const char* plugin_key :
       {"android-print", "core:app", "deep-link", "core:event", "http", "core:image", "core:menu",
        "opener", "core:path", "core:resources", "shell", "sql", "store", "core:tray",
        "core:webview", "core:window"}) {
    // manifests.at throws for a plugin with no manifest. default_set is filled for every manifest
    // that build_permission_manifests makes.
    for (const auto& member : manifests.at(plugin_key).default_set->members) {
      grant(table, plugin_key, permission_of(manifests, plugin_key, member));
    }
  }
  // Single permissions granted on their own.
  for (const char* command :
       {"close", "maximize", "minimize", "start_dragging", "unmaximize", "is_maximized"}) {
    grant(table, "core:window",
          permission_of(manifests, "core:window", allow_permission_id(command)));
  }
  // allow-open-path is not in the opener's default set, so it is granted on its own.
  grant(table, "opener", permission_of(manifests, "opener", "allow-open-path"));
  // close, load and select already come from sql's default set, so each ends with two identical
  // grants; execute is granted only here.
  for (const char* command : {"close", "load", "select", "execute"}) {
    grant(table, "sql", permission_of(manifests, "sql", allow_permission_id(command)));
  }
  // The http default set already granted allow-fetch without a key, so fetch holds two grants, and
  // decide collects the vendor key from this one alone.
  grant(table, "http", permission_of(manifests, "http", "allow-fetch"), kVendorScopeKey);
  // Atomic multi-statement writes of the SQL plugin.
  table.allowed["plugin:sql|execute_batch"].push_back(local_main_grant());
  // The online backup of the database into its backups folder (the host names the file).
  table.allowed["plugin:sql|backup"].push_back(local_main_grant());

  ScopeSet vendor;
  for (const auto& pattern : vendor_scope_patterns(vendor_api_base)) {
    vendor.allow.push_back(Json{{"url", pattern}});
  }
  // The e-mail web API answers no cross-origin requests from a page, so its one origin is
  // reached through the HTTP plugin too (no subdomains).
  if (!email_api_base.empty()) {
    auto email = origin_of(email_api_base);
    if (!email) throw std::runtime_error("invalid e-mail web API address " + email_api_base);
    vendor.allow.push_back(Json{{"url", email->to_string() + "/*"}});
  }
  // Stored after every pattern has been added, under the key the fetch grant carries.
  table.command_scopes.emplace(kVendorScopeKey, std::move(vendor));

  ScopeSet opener;
  const auto& urls = permission_of(manifests, "opener", "allow-default-urls");
  // Dereferenced directly, because allow-default-urls is always built with its allow scope set.
  opener.allow = *urls.allow_scope;
  table.global_scopes.emplace("opener", std::move(opener));
  return table;
}

}  // namespace tamrodel
