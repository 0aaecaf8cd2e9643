/*
 * Serves embedded Brotli-compressed assets for the app's custom origin and checks path
 * normalization, fallback to the start page, response headers, Content-Security-Policy composition
 * and content-type sniffing. Fixture compresses a few known texts, builds an AssetTable over them
 * with two script hashes, and routes each address through serve_asset with one fixed origin and
 * policy. Any address that cannot be served from the table gets the start page instead.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <map>

#include "context/app_config.h"
#include "context/asset_table.h"
#include "context/content_type.h"
#include "context/csp_policy.h"
#include "context/serve_asset.h"

using namespace tamrodel;

namespace {

constexpr std::string_view kOrigin = "tamrodel://localhost";
// The base policy from the vendor, mail and calendar origins; script hashes are added to it per
// page.
const std::string kPolicy = make_content_security_policy(
    "https://vendor.example/api", "https://mail.example", "https://calendar.example");

const std::string kIndexHtml =
    "<!doctype html>\n<html lang=\"he\" dir=\"rtl\"><head><title>x</title></head>"
    "<body><div id=\"root\"></div></body></html>";
const std::string kMainJs = "console.log('main');";
const std::string kCss = "body{margin:0}";

// Quality 5 and a 22-bit window; the buffer starts at Brotli's worst-case size and is cut down to
// the bytes actually written.
std::string compress(const std::string& data) {
  std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
  std::string out(size, '\0');
  BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, data.size(),
                        reinterpret_cast<const uint8_t*>(data.data()), &size,
                        reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// A small table shaped like the generated one (sorted keys, one script hash per script).
struct Fixture {
  // broken.js is stored raw, so decompressing it fails and the request falls back to the start
  // page.
  std::map<std::string, std::string> stored = {
      {"/assets/index-AAAA.js", compress(kMainJs)},
      {"/assets/index-BBBB.css", compress(kCss)},
      {"/assets/broken.js", "not brotli at all"},
      {"/index.html", compress(kIndexHtml)},
  };
  // Each entry points into a string of stored, which is declared first and so is built first;
  // stored must outlive the table.
  std::vector<AssetFile> files;
  std::vector<CspHashSource> hashes = {
      {CspHashKind::Script, "'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='"},
      {CspHashKind::Script, "'sha256-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB='"}};
  std::vector<PageHashSources> pages = {{"/index.html", {}}};
  // Starts empty and is replaced in the constructor once files has been filled.
  AssetTable table{{}, {}, {}};

  Fixture() {
    for (const auto& [key, bytes] : stored) {
      files.push_back({key, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    }
    table = AssetTable(files, hashes, pages);
  }
  AssetResponse get(std::string_view address) const {
    return serve_asset({table, kOrigin, kPolicy}, address);
  }
};

}  // namespace

// A leading slash is added, backslashes become slashes, repeated slashes merge, "." segments and a
// trailing slash go, but ".." is kept as it is; the empty path becomes "/".
TEST(NormalizeAssetKey, Table) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"index.html", "/index.html"},
      {"/index.html", "/index.html"},
      {"//index.html", "/index.html"},
      {"\\index.html", "/index.html"},
      {"/./index.html", "/index.html"},
      {"a/../index.html", "/a/../index.html"},
      {"", "/"},
      {"/", "/"},
      {"assets\\x.js", "/assets/x.js"},
      {"assets//x.js/", "/assets/x.js"}};
  for (const auto& [path, key] : cases) EXPECT_EQ(normalize_asset_key(path), key) << path;
}

// Missing, broken, directory, wrong-case and other-host addresses all answer 200 with the start
// page. A query and fragment are dropped, percent escapes are decoded, and "/index" finds
// index.html.
TEST(ServeAsset, ResolvesPathsAndFallsBackToTheStartPage) {
  Fixture f;
  struct Case {
    std::string address;
    std::string body;
    std::string type;
    bool policy;
  };
  const std::vector<Case> cases = {
      {"tamrodel://localhost", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/index.html?x=1#top", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/index", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/assets/index-AAAA.js", kMainJs, "text/javascript", false},
      {"tamrodel://localhost/assets/index%2DAAAA.js", kMainJs, "text/javascript", false},
      // Decoded dots never climb out of the embedded assets.
      {"tamrodel://localhost/assets/%2e%2e/%2E%2E/index-AAAA.js", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/assets/index-BBBB.css", kCss, "text/css", false},
      {"tamrodel://localhost/favicon.svg", kIndexHtml, "image/svg+xml", true},
      {"tamrodel://localhost/assets/missing.js", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/assets/broken.js", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/assets/", kIndexHtml, "text/html", true},
      {"tamrodel://localhost//index.html", kIndexHtml, "text/html", true},
      {"tamrodel://localhost/INDEX.HTML", kIndexHtml, "text/html", true},
      {"https://elsewhere.example/assets/index-AAAA.js", kIndexHtml, "text/html", true},
  };
  for (const auto& c : cases) {
    const auto response = f.get(c.address);
    EXPECT_EQ(response.status, 200) << c.address;
    EXPECT_EQ(response.body, c.body) << c.address;
    ASSERT_NE(response.header("Content-Type"), nullptr) << c.address;
    EXPECT_EQ(*response.header("Content-Type"), c.type) << c.address;
    EXPECT_EQ(response.header("Content-Security-Policy") != nullptr, c.policy) << c.address;
    ASSERT_NE(response.header("Access-Control-Allow-Origin"), nullptr);
    EXPECT_EQ(*response.header("Access-Control-Allow-Origin"), kOrigin);
    // Content-Type and the CORS header always, plus the policy header when expected.
    EXPECT_EQ(response.headers.size(), c.policy ? 3u : 2u) << c.address;
  }
}

// With an empty table even the start page is missing: 500 in plain text, naming the path with its
// undecodable escape left as it was.
TEST(ServeAsset, AnswersFiveHundredWhenEvenTheStartPageIsMissing) {
  AssetTable empty({}, {}, {});
  const auto response = serve_asset({empty, kOrigin, kPolicy}, "tamrodel://localhost/x%zz");
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "asset not found: x%zz");
  EXPECT_EQ(*response.header("Content-Type"), "text/plain");
}

// The table's script hashes follow the policy's own script-src keywords, connect-src lists the
// vendor origin, its subdomains and the other two origins, and each directive appears once.
TEST(ContentSecurityPolicy, HashesFollowTheScriptSourcesAndEachDirectiveAppearsOnce) {
  Fixture f;
  const auto response = f.get("tamrodel://localhost/");
  const std::string header = *response.header("Content-Security-Policy");
  EXPECT_NE(header.find("script-src 'self' 'unsafe-inline' 'unsafe-eval' "
                        "'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=' "
                        "'sha256-BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB='"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("connect-src 'self' https://vendor.example https://*.vendor.example "
                        "https://mail.example https://calendar.example"),
            std::string::npos)
      << header;
  for (const char* directive : {"default-src", "connect-src", "img-src 'self' data: https:",
                                "style-src 'self' 'unsafe-inline'", "script-src"}) {
    const auto first = header.find(directive);
    EXPECT_NE(first, std::string::npos) << directive;
    EXPECT_EQ(header.find(directive, first + 1), std::string::npos) << directive;
  }
}

TEST(ContentSecurityPolicy, CompositionRules) {
  const std::vector<CspHashSource> hashes = {{CspHashKind::Script, "'sha256-s'"},
                                             {CspHashKind::Style, "'sha256-t'"}};
  // A later directive replaces an earlier one; 'self' is added where missing; a directive
  // is created when the policy lacks it.
  EXPECT_EQ(compose_csp_header("script-src a;  script-src b  c ; img-src x", hashes),
            "script-src b c 'self' 'sha256-s'; img-src x; style-src 'self' 'sha256-t'");
  // Without hashes the policy passes through unchanged.
  EXPECT_EQ(compose_csp_header("default-src 'self'", {}), "default-src 'self'");
}

// Leading whitespace is skipped before HTML is sniffed; a recognised extension such as svg or
// woff2 keeps its own type; a file without an extension defaults to text/html.
TEST(ContentType, SniffsBeforeTheExtension) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"/a.js", "  <!DOCTYPE html><html>", "text/html"},
      {"/a.js", "<pre>x", "text/javascript"},  // "<P" must be followed by a blank or ">"
      {"/a.js", "<p>hi", "text/html"},
      {"/a.svg", "<!doctype html>", "image/svg+xml"},
      {"/font.woff2", "wOF2....", "font/woff2"},
      {"/x.png", "\x89PNG\r\n\x1A\nrest", "image/png"},
      {"/x.pdf", "%PDF-1.7", "application/pdf"},
      {"/x.ico", "??", "image/vnd.microsoft.icon"},
      {"/x.JS", "var a", "text/html"},  // extensions compare case-sensitively
      {"/x.mjs", "export {}", "text/javascript"},
      {"/x.json", "{}", "application/json"},
      {"/x.txt", "plain", "text/plain"},
      {"/noextension", "data", "text/html"},
  };
  for (const auto& [path, body, type] : cases) {
    EXPECT_EQ(content_type_for(path, body), type) << path << " " << body;
  }
}
