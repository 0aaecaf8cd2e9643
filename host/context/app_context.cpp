/*
 * Builds the process-wide AppContext from compiled-in values: product and window settings, a
 * content security policy formed from the build's API bases, the SQL preload list, the parsed
 * package version, a drawn window icon and the permission authority. build_context throws
 * std::runtime_error when the version text fails to parse, and in debug builds also when the
 * development server address does. Helpers here also read the preload list from the plugin JSON
 * and parse version text.
 */
#include "context/app_context.h"

#include <charconv>
#include <stdexcept>

#include "context/build_settings.h"
#include "context/url_origin.h"

namespace tamrodel {

namespace {

// The static lambda runs once, and the returned reference stays valid for the whole program;
// WindowIcon needs this because it stores only a reference. Pixels are RGBA, four bytes each, row
// by row. A pixel is border when it lies within two of any edge, so in the 16-wide icon x=1 and
// x=14 are border while x=2 to 13 are inside.
const std::array<std::uint8_t, WindowIcon::kSize * WindowIcon::kSize * 4>& window_icon_pixels() {
  // A navy square with a gold border, drawn once.
  static const auto pixels = [] {
    std::array<std::uint8_t, WindowIcon::kSize * WindowIcon::kSize * 4> rgba{};
    for (int y = 0; y < WindowIcon::kSize; ++y) {
      for (int x = 0; x < WindowIcon::kSize; ++x) {
        const bool border =
            x < 2 || y < 2 || x >= WindowIcon::kSize - 2 || y >= WindowIcon::kSize - 2;
        auto* p = &rgba[static_cast<std::size_t>((y * WindowIcon::kSize + x) * 4)];
        p[0] = border ? 0xD4 : 0x1E;
        p[1] = border ? 0xA0 : 0x3A;
        p[2] = border ? 0x17 : 0x8A;
        p[3] = 0xFF;
      }
    }
    return rgba;
  }();
  return pixels;
}

void append_origin_sources(std::string& sources, std::string_view url, bool with_subdomains) {
  auto origin = origin_of(url);
  if (!origin) return;
  sources += " " + origin->to_string();
  if (with_subdomains) {
    sources += " " + origin->scheme + "://*." + origin->host +
               (origin->port.empty() ? "" : ":" + origin->port);
  }
}

}  // namespace

std::vector<std::string> AppConfig::sql_preload() const {
  std::vector<std::string> preload;
  // Missing sql or preload keys give an empty list.
  if (plugins.contains("sql") && plugins["sql"].contains("preload")) {
    for (const auto& entry : plugins["sql"]["preload"]) preload.push_back(entry.get<std::string>());
  }
  return preload;
}

std::string make_content_security_policy(std::string_view api_base_url,
                                         std::string_view email_api_base,
                                         std::string_view calendar_api_base) {
  std::string connect = "connect-src 'self'";
  append_origin_sources(connect, api_base_url, true);
  append_origin_sources(connect, email_api_base, false);
  append_origin_sources(connect, calendar_api_base, false);
  return "default-src 'self'; " + connect +
         "; img-src 'self' data: https:; style-src 'self' 'unsafe-inline'; "
         "script-src 'self' 'unsafe-inline' 'unsafe-eval'";
}

// Each part must be digits read by from_chars, with a dot between parts and nothing after the
// third. "1.0.0" gives 1, 0, 0. "1.0" fails for want of a second dot, and "1.0.0-rc" fails on the
// leftover text. A number too large for int also fails.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  int* parts[] = {&version.major, &version.minor, &version.patch};
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(cursor, end, *parts[i]);
    if (ec != std::errc() || next == cursor) return std::nullopt;
    cursor = next;
    if (i < 2) {
      if (cursor == end || *cursor != '.') return std::nullopt;
      ++cursor;
    }
  }
  if (cursor != end) return std::nullopt;
  return version;
}

AppContext build_context(AssetTable assets) {
  AppConfig config;
  config.product_name = "Tamrodel";
  config.version = "1.0.0";
  config.identifier = "com.tamrodel.app";
  WindowConfig window;
  window.title = "תמרודל - Tamrodel";
  config.windows.push_back(window);
  config.content_security_policy = make_content_security_policy(
      build_settings::kApiBaseUrl, build_settings::kEmailApiBase, build_settings::kCalendarApiBase);
#ifndef NDEBUG
  // A development server is for debug builds only; release builds never name one.
  config.dev_server_url = "http://127.0.0.1:8888/";
  if (!origin_of(config.dev_server_url)) {
    throw std::runtime_error("invalid development server address " + config.dev_server_url);
  }
#endif
  config.frontend_dist = "../dist";
  config.icons = {"../icons/exe-icon.ico"};
  config.plugins = Json{{"sql", Json{{"preload", Json::array({"sqlite:deveror.db"})}}}};

  auto version = parse_semantic_version(config.version);
  if (!version) throw std::runtime_error("invalid version " + config.version);
  PackageInfo package{"Tamrodel", *version, "Tamrodel - ZU Zuvu Rizudiz Application", "tamrodel",
                      "Tamrodel developers"};
  // The table is built from manifests before they are moved into the authority, so this order must
  // hold.
  ManifestMap manifests = build_permission_manifests();
  PermissionTable table =
      build_permission_table(manifests, std::string(build_settings::kApiBaseUrl),
                             std::string(build_settings::kEmailApiBase));
  auto permissions =
      std::make_shared<const PermissionAuthority>(std::move(table), std::move(manifests));
  return AppContext{std::move(config), assets, WindowIcon{window_icon_pixels()}, std::move(package),
                    std::move(permissions)};
}

}  // namespace tamrodel
