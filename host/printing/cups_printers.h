// The print system as the printing commands see it: the CUPS destinations and print jobs, through
// libcups. The scheduler is the one libcups finds (CUPS_SERVER, client.conf, else the local one).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tamrodel {

struct Printer {
  std::string name;
  bool is_default = false;
};

// Why the print system could not do what was asked (libcups's own text).
struct PrintSystemError {
  std::string cause;
};

// The scheduler's queues in its order (instances of a queue are left out: a job goes to a
// queue). An empty list when there is none.
std::variant<std::vector<Printer>, PrintSystemError> list_printers();

// True when `name` is exactly the name of one of `printers`.
bool is_listed(const std::vector<Printer>& printers, const std::string& name);

// The largest file a job takes: label sheets are far smaller, and nothing endless reaches the
// spool.
inline constexpr std::uint64_t kMaxPrintFileBytes = std::uint64_t{128} << 20;

// Hands the file to the queue as one job titled `title` (see job_title.h). Answers the job id
// once the scheduler accepted it. Only a regular file of at most kMaxPrintFileBytes is printed: a
// device, FIFO, socket or folder is refused at once, without waiting on it. A file that cannot
// be read creates no job; a job that fails later is purged, so a failure leaves nothing in the
// queue or its history.
std::variant<int, PrintSystemError> submit_print_job(const std::string& printer,
                                                     const std::string& file_path,
                                                     const std::string& title);

}  // namespace tamrodel
