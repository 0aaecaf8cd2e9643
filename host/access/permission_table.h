// The resolved permission table: which plugin commands the page may call, from which windows
// and origins, and the scopes that limit their arguments.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "access/permission_manifests.h"
#include "access/wildcard.h"
#include "ipc/invoke.h"

namespace tamrodel {

// Where a call comes from: the application's own pages (local) or any other page.
struct CallOrigin {
  bool local = true;
  std::string url;  // the remote page's URL
};

struct GrantOrigin {
  bool local = true;
  std::string url_pattern;  // remote grants only
};

struct CommandGrant {
  GrantOrigin origin;
  std::vector<LabelPattern> windows;
  std::vector<LabelPattern> webviews;
  std::optional<std::uint64_t> scope_key;
};

struct ScopeSet {
  std::vector<Json> allow;
  std::vector<Json> deny;
};

struct PermissionTable {
  std::map<std::string, std::vector<CommandGrant>> allowed;
  std::map<std::string, std::vector<CommandGrant>> denied;
  std::map<std::uint64_t, ScopeSet> command_scopes;
  std::map<std::string, ScopeSet> global_scopes;
  bool application_permissions = false;
};

inline constexpr std::uint64_t kVendorScopeKey = 1;

// The table of this application: the composition of the plugins' permissions granted to the
// window "main" on the application's own origin. `vendor_api_base` is the vendor service's
// base address, whose host (and its subdomains) the HTTP fetch may reach; the fetch may also
// reach the origin of `email_api_base` (the transactional e-mail web API), when one is given.
PermissionTable build_permission_table(const ManifestMap& manifests,
                                       const std::string& vendor_api_base,
                                       const std::string& email_api_base = {});

// The vendor scope's URL patterns for a base address such as "https://host/api".
std::vector<std::string> vendor_scope_patterns(const std::string& vendor_api_base);

}  // namespace tamrodel
