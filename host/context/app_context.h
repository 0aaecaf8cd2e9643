// The one record that start-up builds and the shell keeps for the life of the process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "access/permission_authority.h"

#include "context/app_config.h"
#include "context/asset_table.h"

namespace tamrodel {

inline constexpr std::string_view kAppScheme = "tamrodel";
inline constexpr std::string_view kAppOrigin = "tamrodel://localhost";

struct WindowIcon {
  static constexpr int kSize = 16;
  const std::array<std::uint8_t, kSize * kSize * 4>& rgba;
};

struct AppContext {
  AppConfig config;
  AssetTable assets;
  WindowIcon icon;
  PackageInfo package;
  // The permission manifests and the resolved permission table (read-only after start).
  std::shared_ptr<const PermissionAuthority> permissions;
};

// Builds the context from built-in values only. Throws std::runtime_error when a built-in
// value does not parse (start-up then ends with exit code 101).
AppContext build_context(AssetTable assets);

}  // namespace tamrodel
