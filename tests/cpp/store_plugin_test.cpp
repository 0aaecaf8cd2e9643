/*
 * Tests the key-value store plugin, which keeps named JSON stores as files inside the one folder
 * given to set_folder. Each test gets its own folder and drives the plugin's handle with its
 * commands; call reads the reply as soon as handle returns, so these tests need the reply to be
 * given during the call. load opens a store and answers a numeric resource id, which every later
 * command passes as rid. The tests cover which names are accepted, saving to an owner-only file
 * without leftovers, timed saving, saving when the plugin is destroyed, and removal of temporary
 * files left by an interrupted write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "plugins/store/store_plugin.h"

namespace fs = std::filesystem;
using namespace tamrodel;

namespace {

class StorePluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("storetest-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
              "com.tamrodel.app";
    fs::remove_all(folder_.parent_path());
    plugin_ = std::make_unique<StorePlugin>();
    plugin_->set_folder(folder_);
  }
  void TearDown() override {
    plugin_.reset();
    fs::remove_all(folder_.parent_path());
  }

  InvokeResult call(const std::string& command, Json args) {
    // Starting as a failure means a command whose callback never runs shows the error text
    // "unanswered" instead of an empty success.
    InvokeResult answer = InvokeResult::failure("unanswered");
    InvokeRequest request{"plugin:store|" + command, std::move(args), false, "tamrodel://localhost",
                          "main"};
    EXPECT_TRUE(plugin_->handle(command, request, [&](InvokeResult r) { answer = std::move(r); }));
    return answer;
  }
  Json ok(const std::string& command, Json args) {
    auto result = call(command, std::move(args));
    EXPECT_TRUE(result.ok) << command << ": " << result.error;
    return result.value;
  }
  // Reads the whole saved file and parses it, so a test can compare the file's content to an
  // expected tree.
  Json file_json(const std::string& name) {
    std::ifstream in(folder_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
  }

  fs::path folder_;
  std::unique_ptr<StorePlugin> plugin_;
};

}  // namespace

TEST(StoreNames, OnlyBareFileNamesAreStores) {
  // The case with a null byte is built with an explicit length of 3, because a string literal
  // would end at the zero byte. Dot-files count as bare names; empty, dot, dot-dot and names with
  // either kind of slash are refused.
  const std::vector<std::pair<std::string, bool>> cases = {{"credentials.json", true},
                                                           {"settings", true},
                                                           {".hidden.json", true},
                                                           {"", false},
                                                           {".", false},
                                                           {"..", false},
                                                           {"../x.json", false},
                                                           {"a/b.json", false},
                                                           {"/etc/passwd", false},
                                                           {"a\\b.json", false},
                                                           {std::string("a\0b", 3), false}};
  for (const auto& [name, expected] : cases) EXPECT_EQ(is_bare_store_name(name), expected) << name;
}

TEST_F(StorePluginTest, RefusesPathsThatAreNotBareNames) {
  for (const char* path : {"../escape.json", "sub/x.json", "..", "/tmp/abs.json"}) {
    const auto result = call("load", {{"path", path}, {"autoSave", false}});
    EXPECT_FALSE(result.ok) << path;
    EXPECT_EQ(result.error, std::string("store path must be a bare file name: ") + path);
  }
  // The refused relative path must not create a file one level up.
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "escape.json"));
  // load without a path fails.
  EXPECT_FALSE(call("load", {{"autoSave", false}}).ok);
}

TEST_F(StorePluginTest, KeepsValuesAndSavesThemAtomicallyForTheOwnerOnly) {
  const auto rid = ok("load", {{"path", "credentials.json"}, {"autoSave", false}});
  ASSERT_TRUE(rid.is_number());
  // Loading the same file again answers the same id instead of opening a second store.
  EXPECT_EQ(ok("load", {{"path", "credentials.json"}}), rid) << "one store per file";
  EXPECT_EQ(ok("get_store", {{"path", "credentials.json"}}), rid);
  // get_store for a file that was never loaded answers null rather than an error.
  EXPECT_EQ(ok("get_store", {{"path", "other.json"}}), nullptr);

  // get answers a pair [value, found], so a missing key gives [null, false].
  EXPECT_EQ(ok("get", {{"rid", rid}, {"key", "user"}}), Json::array({nullptr, false}));
  EXPECT_EQ(ok("set", {{"rid", rid}, {"key", "user"}, {"value", {{"name", "שרה"}}}}), nullptr);
  ok("set", {{"rid", rid}, {"key", "remember"}, {"value", true}});
  EXPECT_EQ(ok("get", {{"rid", rid}, {"key", "user"}}), Json::parse(R"([{"name":"שרה"}, true])"));
  EXPECT_EQ(ok("has", {{"rid", rid}, {"key", "remember"}}), true);
  EXPECT_EQ(ok("length", {{"rid", rid}}), 2);
  // keys and entries follow insertion order: user before remember.
  EXPECT_EQ(ok("keys", {{"rid", rid}}), Json::parse(R"(["user","remember"])"));
  EXPECT_EQ(ok("entries", {{"rid", rid}}),
            Json::parse(R"([["user",{"name":"שרה"}],["remember",true]])"));
  EXPECT_FALSE(fs::exists(folder_ / "credentials.json")) << "autoSave is off";

  // save writes at once; the file then holds both keys as JSON.
  EXPECT_EQ(ok("save", {{"rid", rid}}), nullptr);
  EXPECT_EQ(file_json("credentials.json"),
            Json::parse(R"({"user":{"name":"שרה"},"remember":true})"));
  struct stat info {};
  ASSERT_EQ(::stat((folder_ / "credentials.json").c_str(), &info), 0);
  // Permission bits 0600: read and write for the owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The folder must hold only the saved file, so whatever temporary file the write used was
  // renamed or removed.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename(), "credentials.json") << "no temporary file is left";
  }

  EXPECT_EQ(ok("delete", {{"rid", rid}, {"key", "remember"}}), true);
  // delete answers whether the key existed, so a second delete gives false.
  EXPECT_EQ(ok("delete", {{"rid", rid}, {"key", "remember"}}), false);
  ok("reload", {{"rid", rid}});
  // reload replaces the values in memory with the file's, and the file still holds remember from
  // the earlier save.
  EXPECT_EQ(ok("has", {{"rid", rid}, {"key", "remember"}}), true) << "reload reads the file";
  ok("clear", {{"rid", rid}});
  EXPECT_EQ(ok("values", {{"rid", rid}}), Json::array());
  EXPECT_EQ(call("get", {{"rid", 999}, {"key", "x"}}).error, "store resource id 999 is not open");
  EXPECT_FALSE(call("set", {{"rid", rid}, {"key", "x"}}).ok) << "value is required";
}

TEST_F(StorePluginTest, AutoSavesAfterThePauseAndReadsExistingFiles) {
  // A number for autoSave is a delay; it is short here, so the poll below waits at most 200 × 5 ms
  // = 1 s for the file.
  const auto rid = ok("load", {{"path", "settings.json"}, {"autoSave", 20}});
  ok("set", {{"rid", rid}, {"key", "theme"}, {"value", "dark"}});
  for (int i = 0; i < 200 && !fs::exists(folder_ / "settings.json"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(file_json("settings.json"), Json::parse(R"({"theme":"dark"})"));

  // A fresh plugin finds the file; a change still pending is written when the plugin ends.
  plugin_ = std::make_unique<StorePlugin>();
  plugin_->set_folder(folder_);
  // A long delay keeps the next change pending, so only destroying the plugin can write it.
  const auto again = ok("load", {{"path", "settings.json"}, {"autoSave", 60000}});
  EXPECT_EQ(ok("get", {{"rid", again}, {"key", "theme"}}), Json::parse(R"(["dark", true])"));
  ok("set", {{"rid", again}, {"key", "theme"}, {"value", "light"}});
  // Destroying the plugin must write the pending change to the file.
  plugin_.reset();
  EXPECT_EQ(file_json("settings.json"), Json::parse(R"({"theme":"light"})"));

  plugin_ = std::make_unique<StorePlugin>();
  plugin_->set_folder(folder_);
  std::ofstream(folder_ / "broken.json") << "{not json";
  // A file that is not valid JSON makes load fail.
  EXPECT_FALSE(call("load", {{"path", "broken.json"}}).ok);
}

TEST_F(StorePluginTest, RemovesTemporaryFilesOfWritesAKilledRunLeft) {
  fs::create_directories(folder_);
  // The names in left are store names followed by a six-character suffix of letters and digits.
  // The names in kept must survive, including suffixes of other lengths or with other characters.
  const std::vector<std::string> left = {"credentials.json.Ab12Cd", "settings.json.x9Y8z7"};
  const std::vector<std::string> kept = {"credentials.json", ".hidden", "notes.json.bak",
                                         "notes.json.a-b_cd", "x.a1"};
  for (const auto& name : left) std::ofstream(folder_ / name) << "{";
  for (const auto& name : kept) std::ofstream(folder_ / name) << "{}";
  // Cleanup happens in set_folder, before any command is handled.
  StorePlugin next_start;
  next_start.set_folder(folder_);
  for (const auto& name : left) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
}
