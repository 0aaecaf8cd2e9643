/*
 * Tests the update downloader against a local HTTP server. UpdateDownloads is built from rules
 * giving the one allowed origin, the target folder, a byte limit and a low-speed time, and
 * download answers either the saved path or an error text. open_downloaded_file opens only a path
 * that the same UpdateDownloads instance saved, through the app passed in, whose opened list
 * records each request. The tests cover the saved file and its permissions, redirects, refusal of
 * other origins, schemes and unsafe names, failed or stalled transfers, the size limit, the
 * https-only default and plain_file_name. Each test removes its temp root before and after.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_app.h"
#include "loopback_http_server.h"
#include "updates/update_download.h"

using namespace tamrodel;
using tamrodel::testing::FakeApp;
using tamrodel::testing::LoopbackHttpServer;
using tamrodel::testing::SeenRequest;

namespace {

namespace fs = std::filesystem;

// 21 header bytes plus 3000 'x' bytes makes 3021 in all: under the default 1 MiB limit but over
// the 1024 used later.
const std::string kPackage = std::string("!<arch>\ndebian-binary") + std::string(3000, 'x');

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every file in the folder, hidden ones included.
std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form makes a missing folder read as empty instead of throwing, which the
  // refusal tests rely on when no folder was made.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class UpdateDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tamrodel-updates-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // 1 << 20 is 1,048,576 bytes. https_only is turned off because the loopback server speaks plain
  // HTTP, and the one-second low-speed time lets the stalled transfer fail quickly.
  UpdateDownloads downloads_for(const LoopbackHttpServer& vendor, std::size_t max_bytes = 1 << 20) {
    UpdateDownloadRules rules;
    rules.allowed_origin = vendor.base();
    rules.https_only = false;
    rules.folder = root_ / "updates";
    rules.max_bytes = max_bytes;
    rules.low_speed_time = std::chrono::seconds(1);
    return UpdateDownloads(rules);
  }

  fs::path root_;
};

// Serves the package at one path, a 302 redirect to it from a second path, and 404 for anything
// else.
std::optional<std::string> serve_package(const SeenRequest& request) {
  if (request.path == "/downloads/tamrodel_1.1.0_amd64.deb") {
    return LoopbackHttpServer::response(200, "OK", kPackage);
  }
  if (request.path == "/moved/tamrodel.deb") {
    return LoopbackHttpServer::response(302, "Found", "",
                                        "Location: /downloads/tamrodel_1.1.0_amd64.deb\r\n");
  }
  return LoopbackHttpServer::response(404, "Not Found", "{}");
}

}  // namespace

TEST_F(UpdateDownloadTest, SavesTheWholeFileInAPrivateFolderAndOpensOnlyThat) {
  LoopbackHttpServer vendor(serve_package);
  auto downloads = downloads_for(vendor);

  // An older file of the same name is replaced; a same-origin redirect is followed.
  fs::create_directories(root_ / "updates");
  // A stale file of the target name is planted first, so the test shows download overwrites it.
  std::ofstream(root_ / "updates" / "tamrodel_1.1.0_amd64.deb") << "old";
  auto saved =
      downloads.download(vendor.base() + "/moved/tamrodel.deb", "tamrodel_1.1.0_amd64.deb");
  ASSERT_TRUE(std::holds_alternative<fs::path>(saved)) << std::get<std::string>(saved);
  const auto path = std::get<fs::path>(saved);
  EXPECT_EQ(path, root_ / "updates" / "tamrodel_1.1.0_amd64.deb");
  EXPECT_EQ(read_file(path), kPackage);
  // Only the final file is left, with no partial or temporary file beside it.
  EXPECT_EQ(files_in(root_ / "updates"), std::vector<std::string>{"tamrodel_1.1.0_amd64.deb"});

  struct stat folder {
  }, file{};
  ASSERT_EQ(::stat((root_ / "updates").c_str(), &folder), 0);
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  // Folder mode 0700, owner only; the mask 0111 checks that no one has an execute bit on the file.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(file.st_mode & 0111, 0u) << "a downloaded file is never made executable";

  FakeApp app;
  // open_downloaded_file answers nullopt on success and hands the app a file URL of the exact
  // saved path.
  EXPECT_EQ(open_downloaded_file(downloads, app, path.string()), std::nullopt);
  ASSERT_EQ(app.opened.size(), 1u);
  EXPECT_EQ(app.opened[0], "file://" + path.string());

  // A file this run did not download is refused, even in the same folder.
  std::ofstream(root_ / "updates" / "other.deb") << "planted";
  // The second path reaches the saved file through a "." component and is still refused, so a path
  // written differently does not match even when it leads to the same file.
  for (const auto& other :
       {(root_ / "updates" / "other.deb").string(),
        (root_ / "updates" / "." / "tamrodel_1.1.0_amd64.deb").string(), std::string("/bin/sh")}) {
    EXPECT_EQ(open_downloaded_file(downloads, app, other),
              "Open refused: the file was not downloaded by this run")
        << other;
  }
  // None of the refused opens reached the app.
  EXPECT_EQ(app.opened.size(), 1u);
}

TEST_F(UpdateDownloadTest, RefusesOrFailsWithoutLeavingAFile) {
  LoopbackHttpServer elsewhere(
      [](const SeenRequest&) { return LoopbackHttpServer::response(200, "OK", kPackage); });
  const std::string elsewhere_url = elsewhere.base() + "/downloads/tamrodel.deb";
  LoopbackHttpServer vendor([&](const SeenRequest& request) -> std::optional<std::string> {
    if (request.path == "/away") {
      return LoopbackHttpServer::response(302, "Found", "", "Location: " + elsewhere_url + "\r\n");
    }
    if (request.path == "/large") return LoopbackHttpServer::response(200, "OK", kPackage);
    if (request.path == "/cut") {
      // The headers promise 100000 bytes, but only 10 are sent, so the body ends short.
      return "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n" +
             kPackage.substr(0, 10);
    }
    if (request.path == "/stall") {
      // Headers are sent, then the server pauses without a body, which the low-speed limit turns
      // into a failure.
      return "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + LoopbackHttpServer::pause(8000);
    }
    return LoopbackHttpServer::response(404, "Not Found", "{}");
  });
  struct Case {
    std::string url, name, error_start;
  };
  const std::string base = vendor.base();
  // Each case gives the expected start of the error text. localhost and a URL with user and
  // password are refused even though both reach the vendor server, and a redirect to another
  // origin fails as a download with the refusal text nested inside.
  const std::vector<Case> cases = {
      {elsewhere_url, "a.deb", "Download refused: " + elsewhere_url + " is not on the vendor"},
      {"http://localhost:" + std::to_string(vendor.port()) + "/large", "a.deb",
       "Download refused:"},
      {"http://user:pw@127.0.0.1:" + std::to_string(vendor.port()) + "/large", "a.deb",
       "Download refused:"},
      {"file:///etc/passwd", "a.deb", "Download refused:"},
      {"not an address", "a.deb", "Download refused:"},
      {base + "/away", "a.deb", "Download failed: Download refused: " + elsewhere_url},
      {base + "/large", "../a.deb", "Download refused: \"../a.deb\" is not a plain file name"},
      {base + "/large", "..", "Download refused:"},
      {base + "/large", "sub/a.deb", "Download refused:"},
      {base + "/large", "..\\a.deb", "Download refused:"},
      {base + "/large", ".bashrc", "Download refused:"},
      {base + "/large", "", "Download refused:"},
      {base + "/large", "a\nb.deb", "Download refused:"},
      {base + "/large", "?*", "Download refused:"},
      {base + "/cut", "a.deb", "Download failed: error sending request"},
      {base + "/stall", "a.deb", "Download failed: error sending request"},
      {base + "/missing", "a.deb", "Download failed: the service answered 404"},
  };
  auto downloads = downloads_for(vendor);
  for (const auto& c : cases) {
    auto outcome = downloads.download(c.url, c.name);
    ASSERT_TRUE(std::holds_alternative<std::string>(outcome)) << c.url << " " << c.name;
    // rfind from position 0 checks the expected text as a prefix.
    EXPECT_EQ(std::get<std::string>(outcome).rfind(c.error_start, 0), 0u)
        << c.url << " " << c.name << ": " << std::get<std::string>(outcome);
    // After every failure the folder is empty or absent.
    EXPECT_TRUE(files_in(root_ / "updates").empty()) << c.url << " " << c.name;
  }
  // The redirect to the other server was refused before any request reached it.
  EXPECT_TRUE(elsewhere.seen().empty()) << "another origin was contacted";

  // With a 1024-byte cap the 3021-byte package is refused, and no partial file remains.
  auto small = downloads_for(vendor, 1024);
  auto over = small.download(base + "/large", "a.deb");
  ASSERT_TRUE(std::holds_alternative<std::string>(over));
  EXPECT_NE(std::get<std::string>(over).find("larger than 1024 bytes"), std::string::npos)
      << std::get<std::string>(over);
  EXPECT_TRUE(files_in(root_ / "updates").empty());
}

// Only the origin and the folder are set, so https_only keeps its default: an http URL is refused
// before the folder is ever made.
TEST(UpdateDownloadRules, ReleaseBuildsTakeOnlyHttps) {
  UpdateDownloadRules rules;
  rules.allowed_origin = "http://127.0.0.1:9";
  rules.folder = fs::temp_directory_path() / "tamrodel-updates-never-created";
  UpdateDownloads downloads(rules);
  auto outcome = downloads.download("http://127.0.0.1:9/downloads/a.deb", "a.deb");
  ASSERT_TRUE(std::holds_alternative<std::string>(outcome));
  EXPECT_EQ(std::get<std::string>(outcome),
            "Download refused: http://127.0.0.1:9/downloads/a.deb is not an https address");
  EXPECT_FALSE(fs::exists(rules.folder));
}

TEST(PlainFileName, KeepsPlainNamesAndDropsCharactersOtherSystemsForbid) {
  EXPECT_EQ(plain_file_name("Tamrodel-1.2.0.exe"), "Tamrodel-1.2.0.exe");
  // The question mark is dropped and the rest is kept.
  EXPECT_EQ(plain_file_name("setup.exe?x=1"), "setup.exex=1");
  // Non-ASCII letters, spaces and a double dot inside the name are kept.
  EXPECT_EQ(plain_file_name("עדכון 1..2.deb"), "עדכון 1..2.deb");
  // A name of 201 characters is refused.
  EXPECT_EQ(plain_file_name(std::string(201, 'a')), std::nullopt);
  // A byte that is not valid UTF-8 gets the whole name refused.
  EXPECT_EQ(plain_file_name("\xff.deb"), std::nullopt);
}
