// The secret store over the desktop's Secret Service. Run inside a private D-Bus session with a
// real keyring (with-keyring.sh); the fallback test runs where no Secret Service is reachable.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>

#include "shell/shell_app.h"

using namespace tamrodel;

namespace {

// Unwraps the store's answer: an error is recorded as a non-fatal test failure with its text and
// read back as no value, so the caller's comparison also fails instead of the test aborting here.
std::optional<std::string> stored(SecretStore& store, const std::string& name) {
  auto value = store.get(name);
  if (auto* error = std::get_if<tamrodel::SecretError>(&value)) {
    ADD_FAILURE() << error->text;
    return std::nullopt;
  }
  return std::get<std::optional<std::string>>(value);
}

}  // namespace

TEST(SecretServiceStore, KeepsSecretsInTheKeyring) {
  // Without a session bus address no keyring can be reached, so the test is skipped rather than
  // failed.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "no session bus";
  auto store = shell::make_desktop_secret_store();
  ASSERT_EQ(store->set("api_auth_token", "token-1"), std::nullopt);
  EXPECT_EQ(stored(*store, "api_auth_token"), "token-1");
  ASSERT_EQ(store->set("api_auth_token", "token-2"), std::nullopt);
  EXPECT_EQ(stored(*store, "api_auth_token"), "token-2") << "replaced, not added";

  // Another store (a later run) reads the same keyring item.
  auto later = shell::make_desktop_secret_store();
  EXPECT_EQ(stored(*later, "api_auth_token"), "token-2");
  GError* error = nullptr;
  // The schema is built by hand with the name and single string attribute the store is expected to
  // use, so the lookup below goes to libsecret directly and shows the secret sits in the keyring
  // itself, not only in the store object.
  const SecretSchema schema = [] {
    SecretSchema made{};
    made.name = "com.tamrodel.app.Secret";
    made.attributes[0] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  gchar* direct =
      secret_password_lookup_sync(&schema, nullptr, &error, "name", "api_auth_token", nullptr);
  ASSERT_NE(direct, nullptr) << (error != nullptr ? error->message : "");
  EXPECT_STREQ(direct, "token-2");
  secret_password_free(direct);

  EXPECT_EQ(store->remove("api_auth_token"), std::nullopt);
  EXPECT_EQ(stored(*later, "api_auth_token"), std::nullopt);
  EXPECT_EQ(store->remove("api_auth_token"), std::nullopt) << "removing twice is no error";
  // A name that was never stored reads back as no value, not as an error.
  EXPECT_EQ(stored(*store, "gmail_refresh_token"), std::nullopt);
}

TEST(SecretServiceStore, FallsBackToMemoryWithOneWarning) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tamrodel-test-bus", 1);
  ::unsetenv("DISPLAY");
  auto store = shell::make_desktop_secret_store();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(stored(*store, "resend_api_key"), std::nullopt);
  ASSERT_EQ(store->set("resend_api_key", "re_secret_value"), std::nullopt);
  EXPECT_EQ(stored(*store, "resend_api_key"), "re_secret_value");
  EXPECT_EQ(store->remove("resend_api_key"), std::nullopt);
  EXPECT_EQ(stored(*store, "resend_api_key"), std::nullopt);
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(console.find("no Secret Service is reachable"), std::string::npos) << console;
  // Equal first and last positions mean the word appears at most once across all five calls.
  EXPECT_EQ(console.find("warning"), console.rfind("warning")) << "one warning only";
  // The secret's value itself must never reach the console.
  EXPECT_EQ(console.find("re_secret_value"), std::string::npos);
}
