#include "printing/cups_printers.h"

#include <cups/cups.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace tamrodel {

namespace {

PrintSystemError last_cups_error() {
  const ipp_status_t status = cupsLastError();
  if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return {"the print system gave no reason"};
  // For a connection fault libcups keeps errno's text, which reads "Success" when errno was not
  // set (a timed-out wait): then the status names the fault.
  const char* text = cupsLastErrorString();
  if (text == nullptr || *text == '\0' || std::strcmp(text, std::strerror(0)) == 0) {
    return {ippErrorString(status)};
  }
  return {text};
}

constexpr const char* kNotRegular = "the path is not a regular file";

// Opens the file to print without waiting on it (a FIFO would block an ordinary open) and checks
// the opened file itself, so what is printed is what was checked. O_NONBLOCK does not change how
// a regular file reads.
std::variant<int, PrintSystemError> open_print_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // A socket cannot be opened at all; it is no more a plain file than the rest.
  if (fd < 0 && errno == ENXIO) return PrintSystemError{kNotRegular};
  if (fd < 0) return PrintSystemError{std::strerror(errno)};
  struct stat info {};
  std::optional<PrintSystemError> refused;
  if (::fstat(fd, &info) != 0) {
    refused = PrintSystemError{std::strerror(errno)};
  } else if (!S_ISREG(info.st_mode)) {
    refused = PrintSystemError{kNotRegular};
  } else if (static_cast<std::uint64_t>(info.st_size) > kMaxPrintFileBytes) {
    refused = PrintSystemError{"the file is larger than " +
                               std::to_string(kMaxPrintFileBytes >> 20) + " MiB"};
  }
  if (refused) {
    ::close(fd);
    return *refused;
  }
  return fd;
}

// The file's bytes to the job as its one document; a file that grows past the bound meanwhile
// fails the job.
std::optional<PrintSystemError> send_document(const std::string& printer, int job, int fd,
                                              const std::string& title) {
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, title.c_str(), CUPS_FORMAT_AUTO,
                        1) != HTTP_STATUS_CONTINUE) {
    return last_cups_error();
  }
  char buffer[65536];
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const PrintSystemError error{std::strerror(errno)};
      cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
      return error;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxPrintFileBytes) {
      cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
      return PrintSystemError{"the file grew larger than " +
                              std::to_string(kMaxPrintFileBytes >> 20) + " MiB"};
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, static_cast<std::size_t>(n)) !=
        HTTP_STATUS_CONTINUE) {
      const PrintSystemError error = last_cups_error();
      cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
      return error;
    }
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return last_cups_error();
  }
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<Printer>, PrintSystemError> list_printers() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // A scheduler without queues answers "not found"; anything else without a list is a failure.
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    cupsFreeDests(count, dests);
    return last_cups_error();
  }
  std::vector<Printer> printers;
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance != nullptr) continue;
    printers.push_back({dests[i].name != nullptr ? dests[i].name : "", dests[i].is_default != 0});
  }
  cupsFreeDests(count, dests);
  return printers;
}

bool is_listed(const std::vector<Printer>& printers, const std::string& name) {
  return std::any_of(printers.begin(), printers.end(),
                     [&](const Printer& printer) { return printer.name == name; });
}

std::variant<int, PrintSystemError> submit_print_job(const std::string& printer,
                                                     const std::string& file_path,
                                                     const std::string& title) {
  // The file is opened and checked before the job exists, so a file that cannot be printed
  // creates no job.
  auto opened = open_print_file(file_path);
  if (auto* refused = std::get_if<PrintSystemError>(&opened)) return *refused;
  const int fd = std::get<int>(opened);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) {
    ::close(fd);
    return last_cups_error();
  }
  auto failed = send_document(printer, job, fd, title);
  ::close(fd);
  if (failed) {
    // Purged, not only cancelled: a failed call leaves no job in the queue's history.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 1);
    return *failed;
  }
  return job;
}

}  // namespace tamrodel
