/*
 * Tests the .env reader. parse_env_text turns text into ordered key/value pairs and stops at the
 * first bad line. find_env_file searches from a folder upward for a regular .env file.
 * load_env_file sets only the Google client id and secret, without replacing values already in the
 * environment. The fixture gives each test a fresh tree root/a/b named by pid and test name, and
 * clears both Google variables before and after, because the tests change the real process
 * environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "startup/env_file.h"

namespace fs = std::filesystem;
using tamrodel::find_env_file;
using tamrodel::load_env_file;
using tamrodel::parse_env_text;

namespace {

class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("envtest-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "a" / "b");
    ::unsetenv("GOOGLE_CLIENT_ID");
    ::unsetenv("GOOGLE_CLIENT_SECRET");
  }
  void TearDown() override {
    fs::remove_all(root_);
    ::unsetenv("GOOGLE_CLIENT_ID");
    ::unsetenv("GOOGLE_CLIENT_SECRET");
  }
  void write(const fs::path& path, const std::string& text) {
    // Binary mode keeps "\r\n" and every other byte exactly as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path root_;
};

}  // namespace

TEST(EnvFileParse, ReadsAssignmentsInTheUsualSyntax) {
  // Covers a comment line, "export" with spaces around "=", a double-quoted value where "#" stays
  // and the \n escape becomes a newline, single quotes, an unquoted trailing comment, and an empty
  // value ending in CRLF.
  const auto content = parse_env_text(
      "\xEF\xBB\xBF# comment\n"
      "A=1\n"
      "export B = two words \n"
      "C=\"quoted # not a comment\\n\"\n"
      "D='single'\n"
      "E=value # trailing comment\n"
      "F=\r\n");
  ASSERT_FALSE(content.stopped_at_bad_line);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"A", "1"},      {"B", "two words"}, {"C", "quoted # not a comment\n"},
      {"D", "single"}, {"E", "value"},     {"F", ""}};
  EXPECT_EQ(content.assignments, expected);
}

TEST(EnvFileParse, FirstBadLineEndsTheRead) {
  // Each bad line keeps the two assignments before it and drops FOUR after it: a line without "=",
  // an unclosed quote, a space in the key, or an empty key.
  for (const char* bad : {"not an assignment", "X=\"unclosed", "BAD KEY=1", "=1"}) {
    const auto content = parse_env_text(std::string("ONE=1\nTWO=2\n") + bad + "\nFOUR=4\n");
    EXPECT_TRUE(content.stopped_at_bad_line) << bad;
    ASSERT_EQ(content.assignments.size(), 2u) << bad;
    EXPECT_EQ(content.assignments[1].first, "TWO");
  }
}

TEST_F(TempTree, SearchGoesUpAndPassesOverAFolderNamedDotEnv) {
  // A directory named .env nearer the start is passed over in favour of the file one level up.
  fs::create_directory(root_ / "a" / "b" / ".env");
  write(root_ / "a" / ".env", "GOOGLE_CLIENT_ID=from-parent\n");
  auto found = find_env_file(root_ / "a" / "b");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, root_ / "a" / ".env");
}

TEST_F(TempTree, EnvironmentWinsAndOnlyTheGoogleKeysAreTaken) {
  write(root_ / ".env",
        "GOOGLE_CLIENT_ID=file-id\nGOOGLE_CLIENT_SECRET=file-secret\nGTK_MODULES=evil\n"
        "LD_PRELOAD=/tmp/evil.so\n");
  ::setenv("GOOGLE_CLIENT_ID", "env-id", 1);
  ::unsetenv("GTK_MODULES");
  // Loading from a subfolder finds root/.env. GOOGLE_CLIENT_ID keeps its environment value and the
  // other keys are ignored. The returned list names only the variables that were actually set.
  const auto loaded = load_env_file(root_ / "a" / "b");
  EXPECT_STREQ(std::getenv("GOOGLE_CLIENT_ID"), "env-id");
  EXPECT_STREQ(std::getenv("GOOGLE_CLIENT_SECRET"), "file-secret");
  EXPECT_EQ(std::getenv("GTK_MODULES"), nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"GOOGLE_CLIENT_SECRET"});
}

TEST_F(TempTree, BadThirdLineKeepsTheFirstTwo) {
  write(root_ / ".env", "GOOGLE_CLIENT_ID=one\nGOOGLE_CLIENT_SECRET=two\n!!!\n");
  // The return value is unused here; the point is that lines before the bad one are still applied.
  load_env_file(root_);
  EXPECT_STREQ(std::getenv("GOOGLE_CLIENT_ID"), "one");
  EXPECT_STREQ(std::getenv("GOOGLE_CLIENT_SECRET"), "two");
}
