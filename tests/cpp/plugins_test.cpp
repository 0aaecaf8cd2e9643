// The host's small plugins behind the permission table, routed as the page's calls are.
#include <gtest/gtest.h>

#include "access/permission_authority.h"
#include "context/app_config.h"
#include "fake_app.h"
#include "ipc/router.h"
#include "plugins/core/core_plugins.h"
#include "plugins/links/link_plugins.h"

using namespace tamrodel;
using tamrodel::testing::FakeApp;

namespace {

// Builds a router with six plugins behind a permission authority, routed the way page calls are,
// so each test checks answers and refusal texts end to end.
class RoutedPlugins : public ::testing::Test {
 protected:
  RoutedPlugins() {
    auto manifests = build_permission_manifests();
    // The table is built from the manifests before they are moved into the authority, so this line
    // must come before the move.
    auto table = build_permission_table(manifests, "https://vendor.example/api");
    authority_ = std::make_unique<PermissionAuthority>(std::move(table), std::move(manifests));
    config_.product_name = "Tamrodel";
    config_.version = "1.0.0";
    config_.identifier = "com.tamrodel.app";
    router_.add_plugin(std::make_unique<AppPlugin>());
    router_.add_plugin(std::make_unique<WindowPlugin>());
    // The "event" plugin is inert: its listen command is answered as not found.
    router_.add_plugin(std::make_unique<InertPlugin>("event"));
    router_.add_plugin(std::make_unique<ShellPlugin>());
    router_.add_plugin(std::make_unique<DeepLinkPlugin>());
    router_.add_plugin(std::make_unique<OpenerPlugin>());
    // The environment holds a raw pointer to the authority, so authority_ must outlive every
    // plugin set up with it.
    const PluginEnvironment environment{config_, {}, {}, &app_, authority_.get()};
    // Every plugin is set up only after all have been added.
    for (const auto& name : router_.plugin_names()) router_.find_plugin(name)->setup(environment);
    router_.set_access_check([this](InvokeRequest& request) {
      return authority_->decide(request, "tamrodel://localhost");
    });
  }

  InvokeResult call(const std::string& command, Json args = Json::object(),
                    const std::string& window = "main") {
    // The answer is read as soon as route returns, so these plugins must answer before then.
    // Otherwise "unanswered" would remain.
    InvokeResult answer = InvokeResult::failure("unanswered");
    router_.route(InvokeRequest{command, std::move(args), false, "tamrodel://localhost", window},
                  [&](InvokeResult r) { answer = std::move(r); });
    return answer;
  }

  AppConfig config_;
  FakeApp app_;
  std::unique_ptr<PermissionAuthority> authority_;
  // Members are destroyed in reverse order, so router_ and its plugins go before authority_, app_
  // and config_, which they point to.
  Router router_;
};

}  // namespace

TEST_F(RoutedPlugins, AnswerTheAppFactsAndTheNotFoundTexts) {
  EXPECT_EQ(call("plugin:app|version").value, "1.0.0");
  EXPECT_EQ(call("plugin:app|name").value, "Tamrodel");
  EXPECT_EQ(call("plugin:app|identifier").value, "com.tamrodel.app");
  // No deep link has arrived, so get_current answers null.
  EXPECT_EQ(call("plugin:deep-link|get_current").value, nullptr);
  // Three distinct refusals: an unknown command of a known plugin, an unknown plugin, and a
  // command the permission table does not allow.
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"plugin:app|bundle_type", "Command plugin:app|bundle_type not found"},
      {"plugin:event|listen", "Command plugin:event|listen not found"},
      {"plugin:opener|reveal_item_in_dir", "Command plugin:opener|reveal_item_in_dir not found"},
      {"plugin:android-print|printPdf", "plugin android-print not found"},
      {"plugin:path|join", "plugin path not found"},
      {"plugin:window|set_title", "Command plugin:window|set_title not allowed by ACL"},
      {"plugin:shell|execute", "Command plugin:shell|execute not allowed by ACL"},
  };
  for (const auto& [command, text] : refusals) EXPECT_EQ(call(command).error, text) << command;
}

TEST_F(RoutedPlugins, WindowOperationsNeedTheLabel) {
  EXPECT_EQ(call("plugin:window|is_maximized", {{"label", "main"}}).value, false);
  app_.maximized = true;
  // is_maximized reports the fake app's maximized flag, read fresh on each call.
  EXPECT_EQ(call("plugin:window|is_maximized", {{"label", "main"}}).value, true);
  for (const char* action : {"minimize", "maximize", "unmaximize", "start_dragging", "close"}) {
    EXPECT_TRUE(call(std::string("plugin:window|") + action, {{"label", "main"}}).ok) << action;
  }
  EXPECT_EQ(app_.actions.size(), 5u);
  // All five actions were recorded, in loop order, so index 3 is start_dragging.
  EXPECT_EQ(app_.actions[3].second, WindowAction::start_dragging);
  // A label with no window is refused, and a missing label names the key it needs. The same call
  // with a valid label is still refused when it comes from the window "second", so permission
  // depends on the calling window.
  EXPECT_EQ(call("plugin:window|minimize", {{"label", "other"}}).error, "window not found");
  EXPECT_EQ(call("plugin:window|minimize").error,
            "invalid args `label` for command `plugin:window|minimize`: command "
            "plugin:window|minimize missing required key label");
  EXPECT_EQ(call("plugin:window|minimize", {{"label", "main"}}, "second").error,
            "Command plugin:window|minimize not allowed by ACL");
}

TEST_F(RoutedPlugins, OpenOnlyTheLinkSchemesWithTheDefaultHandler) {
  for (const char* url :
       {"https://example.org/x?y=1", "http://example.org", "mailto:a@b.c", "tel:+972501234567"}) {
    EXPECT_TRUE(call("plugin:opener|open_url", {{"url", url}}).ok) << url;
    EXPECT_TRUE(call("plugin:shell|open", {{"path", url}}).ok) << url;
  }
  EXPECT_EQ(app_.opened.size(), 8u);
  app_.opened.clear();
  // Refused are other schemes, an upper-case HTTPS, a bare path and a URL with a space. Both
  // commands give the same refusal text.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/",
                          "HTTPS://example.org", "/usr/bin/xterm", "https://a b"}) {
    EXPECT_EQ(call("plugin:opener|open_url", {{"url", url}}).error,
              std::string("Not allowed to open url ") + url);
    EXPECT_EQ(call("plugin:shell|open", {{"path", url}}).error,
              std::string("Not allowed to open url ") + url);
  }
  EXPECT_EQ(
      call("plugin:opener|open_url", {{"url", "https://example.org"}, {"with", "firefox"}}).error,
      "Not allowed to open url https://example.org");
  EXPECT_EQ(call("plugin:opener|open_path", {{"path", "/tmp/x.pdf"}}).error,
            "Not allowed to open path /tmp/x.pdf");
  // None of the refused calls reached the app's opener.
  EXPECT_TRUE(app_.opened.empty());

  // sms: is for the page's own reminder links: shell|open takes it, the opener's scope does not.
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "sms:+972501234567"}}).error,
            "Not allowed to open url sms:+972501234567");
  // shell|open refuses an sms: link whose number holds a space but takes one with digits and a
  // query, which reaches the app unchanged.
  EXPECT_EQ(call("plugin:shell|open", {{"path", "sms:0501 234"}}).error,
            "Not allowed to open url sms:0501 234");
  EXPECT_TRUE(call("plugin:shell|open", {{"path", "sms:0501234567?body=a%20b"}}).ok);
  EXPECT_EQ(app_.opened, std::vector<std::string>{"sms:0501234567?body=a%20b"});

  // The app's own failure text is passed through as the call's error, unchanged.
  app_.open_error = "Failed to open url https://example.org: no handler";
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "https://example.org"}}).error,
            "Failed to open url https://example.org: no handler");
}
