/*
 * Checks that job_title keeps only what follows the last slash, cuts it to kMaxJobTitleBytes
 * without splitting a multi-byte character, and turns an invalid byte into a valid sequence.
 */
#include "printing/job_title.h"

#include <gtest/gtest.h>

#include "util/utf8.h"

using namespace tamrodel;

TEST(JobTitle, IsTheBaseNameCutOnACharacterBoundary) {
  const std::string hebrew = "\xD7\xA9";  // one two-byte letter
  std::string hebrew_name;
  for (int i = 0; i < 200; ++i) hebrew_name += hebrew;
  struct Case {
    std::string path;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"/home/office/labels.pdf", "labels.pdf"},
      {"labels.pdf", "labels.pdf"},
      {"/home/office/", ""},
      {std::string(65000, 'a'), std::string(255, 'a')},
      {"/x/" + std::string(255, 'b'), std::string(255, 'b')},
      // 127 letters fill 254 bytes; half of the 128th is left out.
      {"/x/" + hebrew_name, hebrew_name.substr(0, 254)},
      {"/x/a\xFF"
       "b.pdf",
       "a\xEF\xBF\xBD"
       "b.pdf"},
  };
  for (const auto& c : cases) {
    const auto title = job_title(c.path);
    EXPECT_EQ(title, c.title) << c.path.substr(0, 40);
    EXPECT_LE(title.size(), kMaxJobTitleBytes);
    EXPECT_TRUE(is_valid_utf8(title));
  }
}
