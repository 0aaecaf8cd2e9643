/*
 * Checks the plugin permission manifests, the permission table built from them for a vendor
 * address, and the authority that judges each call by command key, window and origin. decide()
 * builds a request with empty arguments and reads back both the refusal text and the scope keys
 * the authority wrote into the request. The remaining tests cover the pattern matchers the
 * permissions use: whole-text wildcards for windows and URL patterns for the HTTP scope.
 */
#include <gtest/gtest.h>

#include "access/permission_authority.h"
#include "access/url_pattern.h"
#include "access/wildcard.h"

using namespace tamrodel;

namespace {

constexpr const char* kVendor = "https://vendor.example/api";
constexpr const char* kAppOrigin = "tamrodel://localhost";

// Builds the manifests and the table from them, then hands both to the authority; the vendor
// address shapes the HTTP scope.
PermissionAuthority make_authority(const std::string& vendor = kVendor) {
  auto manifests = build_permission_manifests();
  auto table = build_permission_table(manifests, vendor);
  return PermissionAuthority(std::move(table), std::move(manifests));
}

// What one call to the authority produced: the refusal text (empty when allowed) and the scope
// keys the authority attached to the request.
struct Decision {
  std::optional<std::string> refusal;
  std::vector<std::uint64_t> scope_keys;
};

// The request is passed by reference so the scope keys the authority attaches can be read back
// afterwards.
Decision decide(const PermissionAuthority& authority, const std::string& command,
                const std::string& origin = kAppOrigin, const std::string& window = "main") {
  InvokeRequest request{command, Json::object(), false, origin, window};
  // The second argument is the application's own origin, which the authority compares with the
  // request's origin.
  auto refusal = authority.decide(request, kAppOrigin);
  return {refusal, request.scope_keys};
}

}  // namespace

TEST(PermissionManifests, HoldTheDeclaredPermissionsOfEveryPlugin) {
  const auto manifests = build_permission_manifests();
  // Expected plugin keys with their permission counts, in the map's byte order ("android-print"
  // before "core", "core" before "core:app"); the counts add up to 453.
  const std::vector<std::pair<std::string, std::size_t>> counts = {
      {"android-print", 8}, {"core", 0},          {"core:app", 30},     {"core:event", 8},
      {"core:image", 10},   {"core:menu", 44},    {"core:path", 16},    {"core:resources", 2},
      {"core:tray", 24},    {"core:webview", 36}, {"core:window", 156}, {"deep-link", 8},
      {"http", 10},         {"opener", 7},        {"os", 16},           {"printer", 32},
      {"shell", 10},        {"sql", 8},           {"store", 28}};
  // Checked first so the paired walk below cannot step past the end of the map.
  ASSERT_EQ(manifests.size(), counts.size());
  std::size_t total = 0;
  auto it = manifests.begin();
  for (const auto& [key, count] : counts) {
    EXPECT_EQ(it->first, key) << "byte order of the plugin keys";
    EXPECT_EQ(it->second.permissions.size(), count) << key;
    // Every plugin, "core" with its 0 permissions among them, still carries a default set named
    // "default".
    ASSERT_TRUE(it->second.default_set.has_value()) << key;
    EXPECT_EQ(it->second.default_set->identifier, "default");
    total += count;
    ++it;
  }
  EXPECT_EQ(total, 453u);
  // A plugin key absent from the manifests is not added on its own.
  EXPECT_EQ(manifests.count("printer-v2"), 0u);

  const auto& app = manifests.at("core:app");
  // The default set keeps its members in declared order, so the first one need not sort first.
  EXPECT_EQ(app.default_set->members.front(), "allow-version") << "declared order, not sorted";
  EXPECT_EQ(app.default_set->members.size(), 8u);
  EXPECT_EQ(manifests.at("core:window").default_set->members.size(), 28u);
  EXPECT_EQ(manifests.at("android-print").permissions.at("allow-discoverPrinters").allowed_commands,
            std::vector<std::string>{"discoverPrinters"});
  EXPECT_EQ(manifests.at("sql").permissions.at("deny-select").denied_commands,
            std::vector<std::string>{"select"});

  // A permission may grant only a URL scope, with no allowed or denied commands; its deny
  // counterpart is absent.
  const auto& urls = manifests.at("opener").permissions.at("allow-default-urls");
  EXPECT_TRUE(urls.allowed_commands.empty());
  EXPECT_TRUE(urls.denied_commands.empty());
  EXPECT_EQ(manifests.at("opener").permissions.count("deny-default-urls"), 0u);
  ASSERT_TRUE(urls.allow_scope.has_value());
  EXPECT_EQ(Json(*urls.allow_scope), Json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},
                                                     {"url":"http://*"},{"url":"https://*"}])"));
  // Every allow permission sorts before every deny permission.
  for (const auto& [key, manifest] : manifests) {
    // Flag for this plugin only; once a "deny-" identifier is seen, any later "allow-" identifier
    // fails the test.
    bool seen_deny = false;
    for (const auto& [id, permission] : manifest.permissions) {
      if (id.rfind("deny-", 0) == 0) seen_deny = true;
      if (id.rfind("allow-", 0) == 0) {
        EXPECT_FALSE(seen_deny) << key << " " << id;
      }
    }
  }
}

// 129 keys from the default sets plus the two SQL keys make 131 keys; 134 grants plus their two
// make 136.
TEST(PermissionTable, Holds129KeysWith134GrantsPlusTheSqlBatchAndBackup) {
  const auto manifests = build_permission_manifests();
  const auto table = build_permission_table(manifests, kVendor);
  std::size_t grants = 0;
  for (const auto& [key, list] : table.allowed) {
    grants += list.size();
    for (const auto& grant : list) {
      // Every grant is tied to the local origin and to the "main" window alone, with no webview
      // restriction.
      EXPECT_TRUE(grant.origin.local) << key;
      ASSERT_EQ(grant.windows.size(), 1u);
      EXPECT_EQ(grant.windows[0].text(), "main");
      EXPECT_TRUE(grant.webviews.empty());
    }
  }
  EXPECT_EQ(table.allowed.size(), 131u);
  EXPECT_EQ(grants, 136u);
  EXPECT_TRUE(table.denied.empty());
  EXPECT_FALSE(table.application_permissions);

  // Exactly these five keys hold two grants each; every other key holds one: 131 keys + 5 extra
  // grants = 136.
  for (const char* twice : {"plugin:http|fetch", "plugin:sql|close", "plugin:sql|load",
                            "plugin:sql|select", "plugin:window|is_maximized"}) {
    EXPECT_EQ(table.allowed.at(twice).size(), 2u) << twice;
  }
  // The first fetch grant carries no scope; the second carries command scope 1, the HTTP URL
  // scope.
  EXPECT_FALSE(table.allowed.at("plugin:http|fetch")[0].scope_key.has_value());
  EXPECT_EQ(table.allowed.at("plugin:http|fetch")[1].scope_key, 1u);
  EXPECT_EQ(table.allowed.at("plugin:sql|execute_batch").size(), 1u);
  EXPECT_EQ(table.allowed.at("plugin:sql|backup").size(), 1u);

  std::map<std::string, int> per_plugin;
  for (const auto& [key, list] : table.allowed) {
    // Skips the 7 characters of "plugin:" and keeps the text up to '|', so "plugin:http|fetch"
    // counts under "http". The expected counts below add up to 131, every key in the table.
    per_plugin[key.substr(7, key.find('|') - 7)]++;
  }
  const std::map<std::string, int> expected = {
      {"android-print", 4}, {"app", 8},       {"deep-link", 1}, {"event", 4},
      {"http", 5},          {"image", 5},     {"menu", 22},     {"opener", 3},
      {"path", 8},          {"resources", 1}, {"shell", 1},     {"sql", 6},
      {"store", 14},        {"tray", 12},     {"webview", 4},   {"window", 33}};
  EXPECT_EQ(per_plugin, expected);

  EXPECT_EQ(
      Json(table.command_scopes.at(1).allow),
      Json::parse(R"([{"url":"https://vendor.example/*"},{"url":"https://*.vendor.example/*"}])"));
  EXPECT_TRUE(table.command_scopes.at(1).deny.empty());
  // The opener's global scope holds the four URL patterns of its allow-default-urls permission.
  EXPECT_EQ(table.global_scopes.at("opener").allow.size(), 4u);
}

// Command keys must match exactly: a different case, an extra segment or an unknown plugin is
// refused. Allowed keys are still refused from another window, another origin, or the app origin
// with a port. Commands without the "plugin:" prefix, even unknown ones, pass from the app origin
// and are refused only from another origin.
TEST(PermissionAuthority, DecidesEachCallByKeyWindowAndOrigin) {
  const auto authority = make_authority();
  const std::string remote = "https://evil.example";
  const std::string acl = " not allowed by ACL";
  struct Case {
    std::string command, origin, window;
    std::optional<std::string> refusal;
  };
  const std::vector<Case> cases = {
      {"plugin:sql|load", kAppOrigin, "main", std::nullopt},
      {"plugin:app|name", kAppOrigin, "main", std::nullopt},
      {"plugin:menu|new", kAppOrigin, "main", std::nullopt},
      {"plugin:tray|new", kAppOrigin, "main", std::nullopt},
      {"plugin:sql|execute_batch", kAppOrigin, "main", std::nullopt},
      {"plugin:sql|backup", kAppOrigin, "main", std::nullopt},
      {"plugin:android-print|printPdf", kAppOrigin, "main", std::nullopt},
      {"plugin:window|start_dragging", kAppOrigin, "main", std::nullopt},
      {"plugin:window|set_title", kAppOrigin, "main", "Command plugin:window|set_title" + acl},
      {"plugin:os|platform", kAppOrigin, "main", "Command plugin:os|platform" + acl},
      {"plugin:printer|get_printers", kAppOrigin, "main",
       "Command plugin:printer|get_printers" + acl},
      {"plugin:shell|execute", kAppOrigin, "main", "Command plugin:shell|execute" + acl},
      {"plugin:SQL|load", kAppOrigin, "main", "Command plugin:SQL|load" + acl},
      {"plugin:sql|load|x", kAppOrigin, "main", "Command plugin:sql|load|x" + acl},
      {"plugin:sql", kAppOrigin, "main", "Command plugin:sql" + acl},
      {"plugin:nope|thing", kAppOrigin, "main", "Command plugin:nope|thing" + acl},
      {"plugin:sql|load", kAppOrigin, "second", "Command plugin:sql|load" + acl},
      {"plugin:sql|load", remote, "main", "Command plugin:sql|load" + acl},
      {"plugin:sql|load", "tamrodel://localhost:1", "main", "Command plugin:sql|load" + acl},
      {"get_system_printers", kAppOrigin, "main", std::nullopt},
      {"no_such_command", kAppOrigin, "main", std::nullopt},
      {"get_system_printers", remote, "main", "Command get_system_printers" + acl},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide(authority, c.command, c.origin, c.window).refusal, c.refusal)
        << c.command << " from " << c.origin << " in " << c.window;
  }
  // Only keys whose grant carries a command scope attach keys: fetch gets [1], fetch_send none,
  // and open_url uses the opener's global scope, so it attaches none.
  EXPECT_EQ(decide(authority, "plugin:http|fetch").scope_keys, std::vector<std::uint64_t>{1});
  EXPECT_TRUE(decide(authority, "plugin:http|fetch_send").scope_keys.empty());
  EXPECT_TRUE(decide(authority, "plugin:opener|open_url").scope_keys.empty());
  // Both grants of a key held twice come back.
  const auto grants = authority.check_command_access("plugin:sql|close", "main", "main", {});
  ASSERT_TRUE(grants.has_value());
  EXPECT_EQ(grants->size(), 2u);
}

// The parse callback counts its runs; three rounds of the same lookups must parse each scope only
// the first time.
TEST(PermissionAuthority, ParsesEachScopeOnceAndMergesInGrantOrder) {
  const auto authority = make_authority();
  int parses = 0;
  const std::function<std::vector<std::string>(const ScopeSet&)> parse = [&](const ScopeSet& s) {
    ++parses;
    std::vector<std::string> urls;
    for (const auto& value : s.allow) urls.push_back(value["url"].get<std::string>());
    return urls;
  };
  for (int i = 0; i < 3; ++i) {
    // Returns one parsed entry per scope key, read through a pointer-like handle.
    auto scopes = authority.command_scopes<std::vector<std::string>>({1}, parse);
    ASSERT_EQ(scopes.size(), 1u);
    EXPECT_EQ(scopes[0]->front(), "https://vendor.example/*");
    auto opener = authority.global_scope<std::vector<std::string>>("opener", parse);
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->size(), 4u);
  }
  // Later rounds come from the cache: scope 1 and the opener's global scope are parsed once each.
  EXPECT_EQ(parses, 2) << "once for scope 1, once for the opener's global scope";
  // A plugin with no global scope yields null; an empty key list yields an empty result.
  EXPECT_EQ(authority.global_scope<std::vector<std::string>>("http", parse), nullptr);
  EXPECT_TRUE(authority.command_scopes<std::vector<std::string>>({}, parse).empty());
}

// A pattern must match the whole text, case-sensitively; "*" matches any run of characters, the
// empty run too.
TEST(Wildcard, MatchesWholeTexts) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "", false},
      {"*", "", true},
      {"ma*", "main", true},
      {"*n", "main", true},
      {"m*i*n", "main", true},
      {"m*x", "main", false},
      {"mailto:*", "mailto:a@b.c", true},
      {"https://*", "https://a/b/c?d", true},
      {"https://*", "http://a", false},
      {"tel:*", "TEL:1", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false}};
  // The last case fails because the text must end at the final "c": "aXbYcZ" has a trailing "Z".
  for (const auto& [pattern, text, expected] : cases) {
    EXPECT_EQ(wildcard_match(pattern, text), expected) << pattern << " ~ " << text;
  }
}

TEST(UrlPattern, MatchesTheVendorScope) {
  const auto exact = UrlPattern::parse("https://vendor.example/*");
  const auto subdomains = UrlPattern::parse("https://*.vendor.example/*");
  ASSERT_TRUE(exact && subdomains);
  auto in_scope = [&](const std::string& url) {
    return exact->matches(url) || subdomains->matches(url);
  };
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://vendor.example/api/login", true},
      {"https://vendor.example/api?action=sync&x=1", true},
      {"https://VENDOR.example/api", true},
      {"https://vendor.example:443/api", true},
      {"https://vendor.example", true},
      {"https://api.vendor.example/x", true},
      {"https://a.b.vendor.example/x", true},
      {"http://vendor.example/api", false},
      {"https://vendor.example:8443/api", false},
      {"https://evilvendor.example/api", false},
      {"https://vendor.example.evil.test/api", false},
      {"https://evil.test/?https://vendor.example/", false},
      {"https://vendor.example@evil.test/api", false},
      {"https://evil.test\\@vendor.example/", false},
      {"https://vendor.example /api", false},
      {"ftp://vendor.example/api", false},
      {"not a url", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(in_scope(url), expected) << url;

  // An explicit port must match exactly; a URL without a port does not match a pattern that has
  // one.
  const auto with_port = UrlPattern::parse("http://127.0.0.1:38917/*");
  ASSERT_TRUE(with_port);
  EXPECT_TRUE(with_port->matches("http://127.0.0.1:38917/api/x"));
  EXPECT_FALSE(with_port->matches("http://127.0.0.1:38918/api/x"));
  EXPECT_FALSE(with_port->matches("http://127.0.0.1/api/x"));
  // A pattern without a scheme does not parse.
  EXPECT_FALSE(UrlPattern::parse("no-scheme/*").has_value());
}

TEST(PermissionTable, HttpScopeAdmitsTheEmailApiOriginAlone) {
  auto manifests = build_permission_manifests();
  const auto table = build_permission_table(manifests, kVendor, "https://api.resend.com");
  EXPECT_EQ(Json(table.command_scopes.at(1).allow), Json::parse(R"([
    {"url":"https://vendor.example/*"},{"url":"https://*.vendor.example/*"},
    {"url":"https://api.resend.com/*"}])"));
  const auto pattern = UrlPattern::parse("https://api.resend.com/*");
  ASSERT_TRUE(pattern);
  EXPECT_TRUE(pattern->matches("https://api.resend.com/emails"));
  // The added origin admits no subdomains, unlike the vendor.
  EXPECT_FALSE(pattern->matches("https://evil.api.resend.com/emails"));
  // An added origin that is not a URL aborts building the table with std::runtime_error.
  EXPECT_THROW(build_permission_table(manifests, kVendor, "not a url"), std::runtime_error);
}
