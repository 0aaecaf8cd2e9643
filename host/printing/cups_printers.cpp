#include "printing/cups_printers.h"

#include <cups/cups.h>

#include <algorithm>

namespace tamrodel {

namespace {

PrintSystemError last_cups_error() {
  const char* text = cupsLastErrorString();
  return {text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError())};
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
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), file_path.c_str(),
                                 title.c_str(), 0, nullptr);
  if (job <= 0) return last_cups_error();
  return job;
}

}  // namespace tamrodel
