/*
 * Checks the download-naming helpers. safe_download_name reduces a suggested name to one base
 * name. reserve_download_file claims a name in a folder, adding " (n)" before the extension when
 * the name is taken. reserve_partial_download and publish_download write to a hidden ".part" file
 * and then move it to the first free name without overwriting anything. Each folder test uses a
 * temp folder keyed by the process id and removes it before and after.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "downloads/download_name.h"

namespace fs = std::filesystem;
using namespace tamrodel;

TEST(DownloadName, KeepsOnlyASafeBaseName) {
  // Each pair is a suggested name and its expected result: path parts with either slash kind are
  // dropped, control characters removed, outer spaces trimmed and leading dots stripped; a name
  // with nothing left becomes "download", and non-ASCII letters pass through.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"report.pdf", "report.pdf"}, {"../../.bashrc", "bashrc"},
      {"/etc/passwd", "passwd"},    {"..\\..\\evil.exe", "evil.exe"},
      {"a\nb\tc.txt", "abc.txt"},   {"  spaced.csv  ", "spaced.csv"},
      {"..", "download"},           {"", "download"},
      {"dir/", "download"},         {"דוח שבועי.pdf", "דוח שבועי.pdf"},
  };
  for (const auto& [suggested, expected] : cases) {
    EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
  }
  // 198 ASCII bytes plus two 2-byte Hebrew letters and ".pdf" make 208 bytes; the result keeps at
  // most 200 bytes, so only the first letter fits (198 + 2 = 200) and the extension is lost rather
  // than a letter being split.
  const std::string long_name = std::string(198, 'a') + "אב.pdf";
  const auto cut = safe_download_name(long_name);
  EXPECT_LE(cut.size(), 200u);
  EXPECT_EQ(cut, std::string(198, 'a') + "א") << "cut on a character boundary";
}

TEST(DownloadName, ReservesANameNoOtherFileHas) {
  const auto folder = fs::temp_directory_path() / ("downloads-" + std::to_string(::getpid()));
  // Clears leftovers from an earlier run with the same pid so that the first reservation gets the
  // plain name.
  fs::remove_all(folder);
  const auto first = reserve_download_file(folder, "labels.pdf");
  // Each call must claim the name on disk, since the second call sees the first as taken and
  // numbers from (1).
  const auto second = reserve_download_file(folder, "labels.pdf");
  const auto third = reserve_download_file(folder, "labels.pdf");
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(*first, folder / "labels.pdf");
  EXPECT_EQ(*second, folder / "labels (1).pdf");
  EXPECT_EQ(*third, folder / "labels (2).pdf");
  // A name without an extension gets its counter at the very end.
  EXPECT_EQ(reserve_download_file(folder, "notes")->filename(), "notes");
  EXPECT_EQ(reserve_download_file(folder, "notes")->filename(), "notes (1)");
  fs::remove_all(folder);
}

// A download is written to a hidden partial file and takes the first free name only when whole;
// it never replaces a file that took the name meanwhile.
TEST(DownloadName, AWholeDownloadTakesTheFirstFreeNameWithoutReplacing) {
  const auto folder = fs::temp_directory_path() / ("published-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const auto first = reserve_partial_download(folder, "report.csv");
  const auto second = reserve_partial_download(folder, "report.csv");
  ASSERT_TRUE(first && second);
  // The partial name is the whole name with a leading dot and ".part" added, and its counter
  // follows ".csv", unlike the counter in the published name.
  EXPECT_EQ(first->filename(), ".report.csv.part");
  EXPECT_EQ(second->filename(), ".report.csv (1).part");
  const auto write = [](const fs::path& path, const char* text) { std::ofstream(path) << text; };
  const auto read = [](const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // A file already holding the plain name must survive publishing, so the first publish lands on
  // (1).
  write(folder / "report.csv", "kept");
  write(*first, "first");
  write(*second, "second");

  // publish_download returns the final path, and each move leaves no partial file behind.
  EXPECT_EQ(publish_download(*first, folder, "report.csv"), folder / "report (1).csv");
  EXPECT_EQ(publish_download(*second, folder, "report.csv"), folder / "report (2).csv");
  EXPECT_EQ(read(folder / "report.csv"), "kept");
  EXPECT_EQ(read(folder / "report (1).csv"), "first");
  EXPECT_EQ(read(folder / "report (2).csv"), "second");
  EXPECT_FALSE(fs::exists(*first));
  EXPECT_FALSE(fs::exists(*second));
  // A partial file that is gone publishes nothing.
  EXPECT_EQ(publish_download(*first, folder, "report.csv"), std::nullopt);
  fs::remove_all(folder);
}
