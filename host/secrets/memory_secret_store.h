// Secrets kept in memory for this run only: the stand-in when no Secret Service is reachable.
#pragma once

#include <map>
#include <mutex>

#include "secrets/secret_store.h"

namespace tamrodel {

class MemorySecretStore : public SecretStore {
 public:
  std::variant<std::optional<std::string>, SecretError> get(const std::string& name) override;
  std::optional<SecretError> set(const std::string& name, const std::string& value) override;
  std::optional<SecretError> remove(const std::string& name) override;
  bool lasts() override { return false; }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace tamrodel
