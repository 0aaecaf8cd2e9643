/*
 * Stores each granted (origin, media kind) pair once in a set guarded by one mutex, so all three
 * methods may be called from any thread.
 */
#include "commands/media_permission_store.h"

namespace tamrodel {

void MediaPermissionStore::allow(const std::string& origin, MediaKind kind) {
  std::lock_guard lock(mutex_);
  allowed_.emplace(origin, kind);
}

bool MediaPermissionStore::is_allowed(const std::string& origin, MediaKind kind) const {
  std::lock_guard lock(mutex_);
  return allowed_.count({origin, kind}) != 0;
}

std::size_t MediaPermissionStore::size() const {
  std::lock_guard lock(mutex_);
  return allowed_.size();
}

}  // namespace tamrodel
