// Secrets in the desktop's Secret Service (libsecret). When no Secret Service can be reached,
// the secrets live in memory for this run only, after one warning on the console; nothing is
// then written anywhere.
#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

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

// How long one Secret Service call may take. A call that would have to prompt (no default
// keyring, no prompter) otherwise waits for ever.
constexpr std::chrono::seconds kCallTimeOut{5};

// Runs `call` with a cancellable that is cancelled once the time-out passes; reports whether
// it was.
template <typename Call>
bool run_with_time_out(Call call) {
  GCancellable* cancellable = g_cancellable_new();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, kCallTimeOut, [&] { return done; })) {
      g_cancellable_cancel(cancellable);
    }
  });
  call(cancellable);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_all();
  watchdog.join();
  const bool timed_out = g_cancellable_is_cancelled(cancellable);
  g_object_unref(cancellable);
  return timed_out;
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
    gchar* value = nullptr;
    if (run_with_time_out([&](GCancellable* cancel) {
          value = secret_password_lookup_sync(secret_schema(), cancel, &error, "name", name.c_str(),
                                              nullptr);
        })) {
      return give_up(error)->get(name);
    }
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
    if (run_with_time_out([&](GCancellable* cancel) {
          secret_password_store_sync(secret_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                     value.c_str(), cancel, &error, "name", name.c_str(), nullptr);
        })) {
      return give_up(error)->set(name, value);
    }
    if (error != nullptr) return take_error(error);
    return std::nullopt;
  }

  std::optional<SecretError> remove(const std::string& name) override {
    if (auto* fallback = memory_fallback()) return fallback->remove(name);
    GError* error = nullptr;
    if (run_with_time_out([&](GCancellable* cancel) {
          secret_password_clear_sync(secret_schema(), cancel, &error, "name", name.c_str(),
                                     nullptr);
        })) {
      return give_up(error)->remove(name);
    }
    if (error != nullptr) return take_error(error);
    return std::nullopt;
  }

  bool lasts() override { return memory_fallback() == nullptr; }

 private:
  // Decided on first use: the in-memory store when the Secret Service cannot be reached.
  SecretStore* memory_fallback() {
    std::call_once(probe_, [this] {
      GError* error = nullptr;
      SecretService* service = nullptr;
      const bool timed_out = run_with_time_out([&](GCancellable* cancel) {
        service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancel, &error);
      });
      if (service != nullptr && !timed_out) {
        g_object_unref(service);
        if (error != nullptr) g_error_free(error);
        return;
      }
      if (service != nullptr) g_object_unref(service);
      switch_to_memory(timed_out
                           ? "the Secret Service did not answer in time"
                           : std::string("no Secret Service is reachable (") +
                                 (error != nullptr ? error->message : "unknown reason") + ")");
      if (error != nullptr) g_error_free(error);
    });
    std::lock_guard lock(mutex_);
    return fallback_.get();
  }

  // A call that did not answer in time: the rest of the run keeps secrets in memory.
  SecretStore* give_up(GError* error) {
    if (error != nullptr) g_error_free(error);
    switch_to_memory("the Secret Service did not answer in time (it would have to prompt)");
    std::lock_guard lock(mutex_);
    return fallback_.get();
  }

  void switch_to_memory(const std::string& why) {
    std::lock_guard lock(mutex_);
    if (fallback_) return;
    std::cerr << "warning: " << why << "; secrets are kept in memory for this run only"
              << std::endl;
    fallback_ = std::make_unique<MemorySecretStore>();
  }

  std::once_flag probe_;
  std::mutex mutex_;
  std::unique_ptr<MemorySecretStore> fallback_;
};

}  // namespace

std::unique_ptr<SecretStore> make_desktop_secret_store() {
  return std::make_unique<SecretServiceStore>();
}

}  // namespace tamrodel::shell
