/*
 * Holds secrets in a map guarded by one mutex for the life of the process; set and remove never
 * fail. is_known_secret_name checks a fixed list of six names.
 */
#include "secrets/memory_secret_store.h"

#include <array>

namespace tamrodel {

bool is_known_secret_name(const std::string& name) {
  static const std::array<const char*, 6> kNames = {
      "api_auth_token",      "api_refresh_token", "gmail_access_token",
      "gmail_refresh_token", "resend_api_key",    "saved_credentials_password"};
  for (const char* known : kNames) {
    if (name == known) return true;
  }
  return false;
}

std::variant<std::optional<std::string>, SecretError> MemorySecretStore::get(
    const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(name);
  if (it == values_.end()) return std::optional<std::string>{};
  return std::optional<std::string>{it->second};
}

std::optional<SecretError> MemorySecretStore::set(const std::string& name,
                                                  const std::string& value) {
  std::lock_guard lock(mutex_);
  // operator[] inserts a missing name or overwrites an existing one, so a repeated set replaces
  // the value.
  values_[name] = value;
  return std::nullopt;
}

std::optional<SecretError> MemorySecretStore::remove(const std::string& name) {
  std::lock_guard lock(mutex_);
  // erase of a name that is not stored does nothing, which makes that remove succeed.
  values_.erase(name);
  return std::nullopt;
}

}  // namespace tamrodel
