// Secrets in the desktop's Secret Service (libsecret). When no Secret Service can be reached,
// the secrets live in memory for this run only, after one warning on the console; nothing is
// then written anywhere.
#include <libsecret/secret.h>

#include <iostream>
#include <mutex>

#include "secrets/memory_secret_store.h"
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

const SecretSchema* secret_schema() {
  static const SecretSchema schema = [] {
    SecretSchema made{};
    made.name = "com.tamrodel.app.Secret";
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &schema;
}

SecretError take_error(GError* error) {
  SecretError result{std::string("secret store error: ") +
                     (error != nullptr ? error->message : "unknown failure")};
  if (error != nullptr) g_error_free(error);
  return result;
}

class SecretServiceStore : public SecretStore {
 public:
  std::variant<std::optional<std::string>, SecretError> get(const std::string& name) override {
    if (auto* fallback = memory_fallback()) return fallback->get(name);
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(secret_schema(), nullptr, &error, "name",
                                               name.c_str(), nullptr);
    if (error != nullptr) return take_error(error);
    if (value == nullptr) return std::optional<std::string>{};
    std::optional<std::string> text{value};
    secret_password_free(value);
    return text;
  }

  std::optional<SecretError> set(const std::string& name, const std::string& value) override {
    if (auto* fallback = memory_fallback()) return fallback->set(name, value);
    GError* error = nullptr;
    const std::string label = "Tamrodel: " + name;
    secret_password_store_sync(secret_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                               value.c_str(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error != nullptr) return take_error(error);
    return std::nullopt;
  }

  std::optional<SecretError> remove(const std::string& name) override {
    if (auto* fallback = memory_fallback()) return fallback->remove(name);
    GError* error = nullptr;
    secret_password_clear_sync(secret_schema(), nullptr, &error, "name", name.c_str(), nullptr);
    if (error != nullptr) return take_error(error);
    return std::nullopt;
  }

  bool lasts() override { return memory_fallback() == nullptr; }

 private:
  // Decided on first use: the in-memory store when the Secret Service cannot be reached.
  SecretStore* memory_fallback() {
    std::call_once(probe_, [this] {
      GError* error = nullptr;
      SecretService* service =
          secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
      if (service != nullptr) {
        g_object_unref(service);
        return;
      }
      std::cerr << "warning: no Secret Service is reachable ("
                << (error != nullptr ? error->message : "unknown reason")
                << "); secrets are kept in memory for this run only" << std::endl;
      if (error != nullptr) g_error_free(error);
      fallback_ = std::make_unique<MemorySecretStore>();
    });
    return fallback_.get();
  }

  std::once_flag probe_;
  std::unique_ptr<MemorySecretStore> fallback_;
};

}  // namespace

std::unique_ptr<SecretStore> make_desktop_secret_store() {
  return std::make_unique<SecretServiceStore>();
}

}  // namespace tamrodel::shell
