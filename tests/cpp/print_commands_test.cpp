// The printing commands against a real CUPS scheduler: tests/cups/with-cups.sh starts a private
// one with the queues "Tamrodel-Test" (default) and "Tamrodel-Second" and keeps every job's file
// in its spool folder, where these tests read what a queue accepted.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "commands/dispatch_command.h"
#include "fake_app.h"
#include "printing/cups_printers.h"
#include "printing/private_files.h"
#include "util/base64.h"

using namespace tamrodel;
using tamrodel::testing::FakeApp;
namespace fs = std::filesystem;

namespace {

// dispatch_command must accept the request and then answers through the callback, possibly on
// another thread. The promise is held by a shared_ptr that the callback copies, so it outlives
// this frame however late the answer comes. A failure naming the command is recorded if no answer
// is ready within 20 s.
InvokeResult call(const std::string& command, Json args, AppHandle* app = nullptr) {
  auto promise = std::make_shared<std::promise<InvokeResult>>();
  auto answer = promise->get_future();
  InvokeRequest request{command, std::move(args), false, "tamrodel://localhost", "main"};
  request.app = app;
  EXPECT_TRUE(dispatch_command(std::move(request),
                               [promise](InvokeResult r) { promise->set_value(std::move(r)); }));
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready) << command;
  return answer.get();
}

// Binary mode keeps the bytes exact for comparison; a file that cannot be opened reads as an empty
// string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The job files the scheduler kept, by name.
std::set<std::string> spooled_jobs() {
  std::set<std::string> names;
  const char* spool = std::getenv("TAMRODEL_CUPS_SPOOL");
  // Without TAMRODEL_CUPS_SPOOL the set is empty, so every before-and-after comparison is
  // trivially equal.
  if (spool == nullptr) return names;
  for (const auto& entry : fs::directory_iterator(spool)) {
    const auto name = entry.path().filename().string();
    // Only names starting with "d" are kept, the scheduler's job data files, so control files and
    // other entries are skipped.
    if (name.size() > 1 && name[0] == 'd') names.insert(name);
  }
  return names;
}

// The file of the one job that arrived since `before`.
std::string new_job_bytes(const std::set<std::string>& before) {
  for (const auto& name : spooled_jobs()) {
    // The first name not in before, in set order, is taken. getenv is reached here only when
    // spooled_jobs found the variable set.
    if (!before.count(name)) return read_file(fs::path(std::getenv("TAMRODEL_CUPS_SPOOL")) / name);
  }
  return {};
}

// Every job the scheduler knows, finished and cancelled ones too.
int jobs_in_history() {
  cups_job_t* jobs = nullptr;
  // CUPS_WHICHJOBS_ALL counts finished and cancelled jobs too, so a job created and then cancelled
  // still raises the count.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  // Only the count is kept; the job array is freed at once.
  cupsFreeJobs(count, jobs);
  return count;
}

// A minimal document beginning with the PDF header, small enough to compare byte for byte with
// what the queue kept.
const std::string kPdf = "%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n";

class PrintCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A temporary folder of our own, so that what the commands leave there can be seen.
    static const fs::path tmp =
        fs::temp_directory_path() / ("tamrodel-print-test-" + std::to_string(::getpid()));
    // The pid in the name keeps concurrent test runs apart. Setting TMPDIR makes the commands'
    // temporary files and folders land here, where left_in_tmp can see them.
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    tmp_ = tmp;
  }
  // Removes the folder and everything left in it once all tests of the suite have run.
  static void TearDownTestSuite() { fs::remove_all(tmp_); }
  static std::vector<fs::path> left_in_tmp() {
    std::vector<fs::path> found;
    // Lists only the folder's direct entries.
    for (const auto& entry : fs::directory_iterator(tmp_)) found.push_back(entry.path());
    return found;
  }
  static inline fs::path tmp_;
};

}  // namespace

TEST_F(PrintCommands, ListsTheSchedulersQueuesWithTheDefault) {
  // Needs a private scheduler; the expected list is ordered by queue name, with the default
  // flagged.
  ASSERT_NE(std::getenv("CUPS_SERVER"), nullptr) << "run through tests/cups/with-cups.sh";
  const auto answer = call("get_system_printers", Json::object());
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.value.dump(), R"([{"name":"Tamrodel-Second","is_default":false},)"
                                 R"({"name":"Tamrodel-Test","is_default":true}])");
}

TEST_F(PrintCommands, APdfArrivesAtTheQueueAndNoFileStaysBehind) {
  const auto before = spooled_jobs();
  const auto answer = call("print_pdf_direct",
                           {{"pdfBase64", base64_encode(kPdf)}, {"printerName", "Tamrodel-Test"}});
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.value, "Print job completed successfully");
  // The queue kept exactly the bytes sent, and no decoded copy was left in the temporary folder.
  EXPECT_EQ(new_job_bytes(before), kPdf);
  EXPECT_TRUE(left_in_tmp().empty());
}

TEST_F(PrintCommands, RefusesBeforeAnythingIsPrinted) {
  const std::string pdf64 = base64_encode(kPdf);
  // 10 bytes are three full 3-byte groups plus one byte, so they encode to 16 characters ending in
  // "==". Stripping the padding leaves 14 characters, which must be refused.
  std::string unpadded = base64_encode("%PDF-1.4 x");  // 10 bytes: ends in "=="
  while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
  const std::string not_base64 =
      "Failed to decode PDF: the text is not canonical, padded standard Base64";
  const std::string not_pdf = "Failed to decode PDF: the data is not a PDF document";
  struct Case {
    std::string command;
    Json args;
    std::string error;
  };
  // Queue names are matched case-sensitively. A data-URL prefix and missing padding fail decoding.
  // Text that does not begin as a PDF, the four bytes "%PDF" alone, and an empty string all decode
  // but are refused as not a PDF.
  const std::vector<Case> cases = {
      {"print_pdf_direct",
       {{"pdfBase64", pdf64}, {"printerName", "Nope"}},
       "Print error: no printer named \"Nope\""},
      {"print_pdf_direct",
       {{"pdfBase64", pdf64}, {"printerName", "tamrodel-test"}},
       "Print error: no printer named \"tamrodel-test\""},
      {"print_pdf_direct",
       {{"pdfBase64", "data:application/pdf;base64," + pdf64}, {"printerName", "Tamrodel-Test"}},
       not_base64},
      {"print_pdf_direct", {{"pdfBase64", unpadded}, {"printerName", "Tamrodel-Test"}}, not_base64},
      // A raw queue would print any bytes: only a PDF is sent.
      {"print_pdf_direct",
       {{"pdfBase64", base64_encode("<html>%PDF-")}, {"printerName", "Tamrodel-Test"}},
       not_pdf},
      {"print_pdf_direct",
       {{"pdfBase64", base64_encode("%PDF")}, {"printerName", "Tamrodel-Test"}},
       not_pdf},
      {"print_pdf_direct", {{"pdfBase64", ""}, {"printerName", "Tamrodel-Test"}}, not_pdf},
      {"print_file_to_printer",
       {{"filePath", "/etc/hostname"}, {"printerName", "Nope"}},
       "Print error: no printer named \"Nope\""},
      {"save_and_open_pdf", {{"pdfBase64", unpadded}, {"fileName", "a.pdf"}}, not_base64},
      {"save_and_open_pdf",
       {{"pdfBase64", base64_encode("<html>")}, {"fileName", "a.pdf"}},
       not_pdf},
  };
  // The snapshots taken before the refusals show afterwards that no job was spooled, no file was
  // written and nothing was opened: each refusal comes before any side effect.
  const auto before = spooled_jobs();
  FakeApp app;
  for (const auto& c : cases) {
    // The fake app lets save_and_open_pdf reach its opening step, which must not happen here.
    const auto answer = call(c.command, c.args, &app);
    EXPECT_FALSE(answer.ok) << c.args.dump();
    EXPECT_EQ(answer.error, c.error) << c.args.dump();
  }
  EXPECT_EQ(spooled_jobs(), before);
  EXPECT_TRUE(left_in_tmp().empty());
  EXPECT_TRUE(app.opened.empty());
}

TEST_F(PrintCommands, AFailedJobAnswersAtOnceWithItsCauseAndLeavesNoJob) {
  struct Case {
    std::string file_path;
    std::string error;
  };
  // What is not a plain file of bounded size is refused at once: a device or a FIFO once held
  // the call for ever (a FIFO's open blocks, /dev/zero never ends).
  const fs::path fifo = tmp_ / "pipe.pdf";
  // Opening a FIFO for reading blocks until a writer appears, which this test never provides.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path socket_path = tmp_ / "socket.pdf";
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy stops one byte short of the buffer, so the value-initialised final byte stays zero.
  // bind then creates the socket file at this path.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const fs::path huge = tmp_ / "huge.pdf";
  { std::ofstream(huge, std::ios::binary) << kPdf; }
  // One byte over the limit, made by extending the file as a sparse file, so the size check fires
  // without writing 128 MiB.
  fs::resize_file(huge, kMaxPrintFileBytes + 1);  // sparse: nothing is written
  // A title over libcups's 32,767-byte limit once held the call 60 s and answered "Success".
  const std::vector<Case> cases = {
      {"/no/such.pdf", "Print error: No such file or directory"},
      {"/tmp/" + std::string(65000, 'a') + ".pdf", "Print error: File name too long"},
      {tmp_.string(), "Print error: the path is not a regular file"},
      {"/dev/zero", "Print error: the path is not a regular file"},
      {"/dev/null", "Print error: the path is not a regular file"},
      {fifo.string(), "Print error: the path is not a regular file"},
      {socket_path.string(), "Print error: the path is not a regular file"},
      {huge.string(), "Print error: the file is larger than 128 MiB"},
  };
  // The job history must not grow at all, so a failed file does not even leave a cancelled job
  // behind.
  const int before = jobs_in_history();
  for (const auto& c : cases) {
    // Both commands run the same checks but word their errors differently: "Print error: No such
    // file or directory" becomes "Failed to execute PDF print command: No such file or directory".
    for (const std::string command : {"print_file_to_printer", "print_pdf_to_printer"}) {
      const auto started = std::chrono::steady_clock::now();
      const auto answer =
          call(command, {{"filePath", c.file_path}, {"printerName", "Tamrodel-Test"}});
      // Each refusal must come within 5 s, where a blocking FIFO open or an endless read of
      // /dev/zero would not.
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
      EXPECT_EQ(answer.error, (command == "print_file_to_printer"
                                   ? c.error
                                   : "Failed to execute PDF print command: " +
                                         c.error.substr(std::string("Print error: ").size())))
          << c.file_path.substr(0, 40);
    }
  }
  EXPECT_EQ(jobs_in_history(), before);
  ::close(listening);
  // The listening socket is closed first, then the files this test made are removed.
  for (const auto& made : {fifo, socket_path, huge}) fs::remove(made);
}

TEST_F(PrintCommands, FilesGoToTheNamedQueueOrTheDefault) {
  const fs::path file = tmp_ / "sheet.pdf";
  { std::ofstream(file, std::ios::binary) << kPdf; }
  auto before = spooled_jobs();
  // A named queue receives the file. The next call's empty printer name sends it to the default
  // queue, and each command answers with its own success text.
  EXPECT_EQ(call("print_file_to_printer",
                 {{"filePath", file.string()}, {"printerName", "Tamrodel-Second"}})
                .value,
            "Print job sent successfully");
  EXPECT_EQ(new_job_bytes(before), kPdf);

  before = spooled_jobs();
  EXPECT_EQ(call("print_pdf_to_printer", {{"filePath", file.string()}, {"printerName", ""}}).value,
            "PDF print job initiated");
  EXPECT_EQ(new_job_bytes(before), kPdf);
  fs::remove(file);
}

TEST_F(PrintCommands, SavesAPdfUnderItsBaseNameInAPrivateFolderAndOpensIt) {
  FakeApp app;
  const auto first =
      call("save_and_open_pdf", {{"pdfBase64", base64_encode(kPdf)}, {"fileName", "../../x/label"}},
           &app);
  ASSERT_TRUE(first.ok) << first.error;
  const fs::path path = first.value.get<std::string>();
  EXPECT_EQ(path.filename(), "label.pdf");
  EXPECT_EQ(path.parent_path().parent_path(), tmp_);
  EXPECT_EQ(read_file(path), kPdf);
  struct stat info {};
  ASSERT_EQ(::stat(path.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(app.opened.size(), 1u);
  EXPECT_EQ(app.opened[0], "file://" + path.string());

  // The same name again: a new file; the first one is left as it was.
  const std::string other = "%PDF-1.7\nother";
  // Saving the same name again gives a different path, so the first file keeps its bytes.
  const auto second = call("save_and_open_pdf",
                           {{"pdfBase64", base64_encode(other)}, {"fileName", "label.pdf"}}, &app);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_NE(second.value, first.value);
  EXPECT_EQ(read_file(path), kPdf);

  // A failure to open gets "Failed to open PDF: " in front of the app's text.
  app.open_error = "no handler";
  const auto unopened =
      call("save_and_open_pdf", {{"pdfBase64", base64_encode(kPdf)}, {"fileName", "x.pdf"}}, &app);
  EXPECT_EQ(unopened.error, "Failed to open PDF: no handler");
  // Removes the folders these saves made, since the suite shares one temporary folder.
  for (const auto& folder : left_in_tmp()) fs::remove_all(folder);
}

TEST_F(PrintCommands, AStartRemovesThePdfFoldersOfEarlierRunsAndNothingElse) {
  FakeApp app;
  const auto saved =
      call("save_and_open_pdf", {{"pdfBase64", base64_encode(kPdf)}, {"fileName", "a.pdf"}}, &app);
  ASSERT_TRUE(saved.ok) << saved.error;
  const fs::path earlier = fs::path(saved.value.get<std::string>()).parent_path();

  // Look-alikes that are not folders this application made.
  const fs::path outside = tmp_ / "outside";
  fs::create_directories(outside);
  { std::ofstream(outside / "kept.txt") << "kept"; }
  // The link has a folder-like name but points outside. It must not be followed, so kept.txt
  // survives.
  fs::create_directory_symlink(outside, tmp_ / "tamrodel-pdf-link01");
  // Each look-alike gets owner-only permissions like a real folder of this kind, so each differs
  // in just one way.
  const auto private_folder = [](const fs::path& path) {
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  };
  // Among the names that start with "tamrodel-pdf-", one has a seven-character suffix where the
  // others have six, one has group permissions added, one is a plain file, one is a symlink and,
  // under root, one has another owner.
  std::vector<fs::path> kept = {
      private_folder(tmp_ / "tamrodel-pdf-toolong"),
      private_folder(tmp_ / "tamrodel-print-abc123"),
      private_folder(tmp_ / "other-pdf-abc123"),
      tmp_ / "tamrodel-pdf-link01",
  };
  kept.push_back(private_folder(tmp_ / "tamrodel-pdf-open01"));
  fs::permissions(kept.back(), fs::perms::group_read | fs::perms::group_exec,
                  fs::perm_options::add);
  { std::ofstream(tmp_ / "tamrodel-pdf-file01") << "x"; }
  kept.push_back(tmp_ / "tamrodel-pdf-file01");
  // Only root may hand a folder to another user's ids, so this case is added only then.
  if (::geteuid() == 0) {  // a folder of another user: only root can make one here
    kept.push_back(private_folder(tmp_ / "tamrodel-pdf-other1"));
    ASSERT_EQ(::chown(kept.back().c_str(), 65534, 65534), 0);
  }

  remove_earlier_private_folders(kPdfFolderPrefix);
  EXPECT_FALSE(fs::exists(earlier));
  // symlink_status checks the link itself rather than its target.
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
  EXPECT_EQ(read_file(outside / "kept.txt"), "kept");
  for (const auto& entry : left_in_tmp()) fs::remove_all(entry);
}

// Run without a scheduler (CUPS_SERVER pointing at a closed port).
TEST(PrintCommandsWithoutScheduler, SayWhyThePrinterListFailed) {
  // Listing fails with the scheduler's reason appended. print_pdf_direct fails with the same
  // prefix, so it lists the queues before printing. rfind at position 0 returning 0 is a prefix
  // test.
  const auto listed = call("get_system_printers", Json::object());
  EXPECT_EQ(listed.error.rfind("Failed to list printers: ", 0), 0u) << listed.error;
  const auto printed = call("print_pdf_direct",
                            {{"pdfBase64", base64_encode(kPdf)}, {"printerName", "Tamrodel-Test"}});
  EXPECT_EQ(printed.error.rfind("Failed to list printers: ", 0), 0u) << printed.error;
}
