// The permission manifests of the plugins the host knows: for each plugin key, the permissions
// it declares (an allow and a deny permission per command) and its default permission set.
// Fixed when the program is built; carried beside the permission table as its vocabulary.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ipc/invoke.h"

namespace tamrodel {

struct Permission {
  std::string identifier;
  std::optional<std::string> description;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<std::vector<Json>> allow_scope;
  std::optional<std::vector<Json>> deny_scope;
  std::optional<std::vector<std::uint8_t>> platforms;
  std::uint64_t version = 0;  // 0: none given
};

struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;  // in declared order
};

struct Manifest {
  std::optional<PermissionSet> default_set;
  std::optional<Json> global_scope_schema;
  std::map<std::string, Permission> permissions;  // byte order of the identifiers
  std::map<std::string, PermissionSet> permission_sets;
};

using ManifestMap = std::map<std::string, Manifest>;

// The app plugin's command that answers the version of the desktop shell itself.
inline constexpr const char* kShellVersionCommand = "tamrodel_version";

ManifestMap build_permission_manifests();

// "allow-" / "deny-" followed by the command with underscores written as hyphens.
std::string allow_permission_id(const std::string& command);

}  // namespace tamrodel
