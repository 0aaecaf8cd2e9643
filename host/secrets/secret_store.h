// The protected store of the application's secrets (tokens, keys, a saved password), by name.
// Implementations never log a value or put one into an error text.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace tamrodel {

struct SecretError {
  std::string text;
};

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The value, nothing when none is stored, or an error.
  virtual std::variant<std::optional<std::string>, SecretError> get(const std::string& name) = 0;
  virtual std::optional<SecretError> set(const std::string& name, const std::string& value) = 0;
  // Removing a secret that is not stored is no error.
  virtual std::optional<SecretError> remove(const std::string& name) = 0;
  // True when the secrets outlive the run (a desktop keyring), false when they are in memory.
  virtual bool lasts() = 0;
};

// True for the names the application uses.
bool is_known_secret_name(const std::string& name);

}  // namespace tamrodel
