// The run-time holder of the permission table: decides which calls from the page pass, and
// hands plugins the scopes of the calls it admitted, each parsed once into the plugin's form.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "access/permission_manifests.h"
#include "access/permission_table.h"
#include "ipc/invoke.h"

namespace tamrodel {

class PermissionAuthority {
 public:
  PermissionAuthority(PermissionTable table, ManifestMap manifests);

  const ManifestMap& manifests() const { return manifests_; }

  // The grants of `key` that match the call, in table order; nothing when none does (or the
  // key is denied).
  std::optional<std::vector<CommandGrant>> check_command_access(const std::string& key,
                                                                const std::string& window_label,
                                                                const std::string& webview_label,
                                                                const CallOrigin& origin) const;

  // The decision on one call from the page. Answers the refusal text, or nothing when the call
  // may be routed; an admitted call carries the scope keys of its matching grants.
  std::optional<std::string> decide(InvokeRequest& request, const std::string& app_origin) const;

  // The command scopes named by `scope_keys`, each parsed by `parse` the first time it is asked
  // for and cached; in the order of the keys.
  template <typename Parsed>
  std::vector<std::shared_ptr<const Parsed>> command_scopes(
      const std::vector<std::uint64_t>& scope_keys,
      const std::function<Parsed(const ScopeSet&)>& parse) const {
    std::vector<std::shared_ptr<const Parsed>> scopes;
    std::lock_guard lock(mutex_);
    for (auto key : scope_keys) {
      const auto scope = table_.command_scopes.find(key);
      if (scope == table_.command_scopes.end()) continue;
      scopes.push_back(cached<Parsed>(command_cache_[key], scope->second, parse));
    }
    return scopes;
  }

  // The plugin's global scope, parsed once; null when the plugin has none.
  template <typename Parsed>
  std::shared_ptr<const Parsed> global_scope(
      const std::string& plugin, const std::function<Parsed(const ScopeSet&)>& parse) const {
    std::lock_guard lock(mutex_);
    const auto scope = table_.global_scopes.find(plugin);
    if (scope == table_.global_scopes.end()) return nullptr;
    return cached<Parsed>(global_cache_[plugin], scope->second, parse);
  }

 private:
  template <typename Parsed>
  static std::shared_ptr<const Parsed> cached(std::any& slot, const ScopeSet& scope,
                                              const std::function<Parsed(const ScopeSet&)>& parse) {
    if (auto* hit = std::any_cast<std::shared_ptr<const Parsed>>(&slot)) return *hit;
    auto parsed = std::make_shared<const Parsed>(parse(scope));
    slot = parsed;
    return parsed;
  }

  PermissionTable table_;
  ManifestMap manifests_;
  mutable std::mutex mutex_;
  mutable std::map<std::uint64_t, std::any> command_cache_;
  mutable std::map<std::string, std::any> global_cache_;
};

}  // namespace tamrodel
