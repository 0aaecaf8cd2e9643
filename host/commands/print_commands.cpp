// The printing commands: the printer list and print jobs through CUPS, and a PDF handed to the
// desktop's viewer. Every job goes to a queue that the scheduler lists, and succeeds only once
// the scheduler has accepted it. A PDF to print is written into a private folder of its own and
// removed as soon as the scheduler has taken it (or the job failed).
#include <glib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "commands/command_bodies.h"
#include "downloads/download_name.h"
#include "printing/cups_printers.h"
#include "printing/job_title.h"
#include "printing/private_files.h"
#include "util/base64.h"

namespace tamrodel {

namespace {

constexpr std::string_view kPdfMagic = "%PDF-";
const std::string kNotBase64 = "the text is not canonical, padded standard Base64";
const std::string kNotPdf = "Failed to decode PDF: the data is not a PDF document";

bool is_pdf(const std::string& bytes) { return bytes.compare(0, kPdfMagic.size(), kPdfMagic) == 0; }

Json printers_json(const std::vector<Printer>& printers) {
  Json list = Json::array();
  for (const auto& printer : printers) {
    list.push_back(Json{{"name", printer.name}, {"is_default", printer.is_default}});
  }
  return list;
}

std::string print_file_name() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return "print_" + std::to_string(ms) + ".pdf";
}

// The queues, or the failure text.
std::variant<std::vector<Printer>, std::string> listed_printers() {
  auto listed = list_printers();
  if (auto* error = std::get_if<PrintSystemError>(&listed)) {
    return "Failed to list printers: " + error->cause;
  }
  return std::get<std::vector<Printer>>(listed);
}

// Nothing when `name` is a queue the scheduler lists; else the failure text.
std::optional<std::string> refuse_unlisted(const std::string& name) {
  auto printers = listed_printers();
  if (auto* error = std::get_if<std::string>(&printers)) return *error;
  if (!is_listed(std::get<std::vector<Printer>>(printers), name)) {
    return "Print error: no printer named \"" + name + "\"";
  }
  return std::nullopt;
}

bool ends_with_pdf(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".pdf";
}

}  // namespace

InvokeResult get_system_printers(const NoArgs&) {
  auto printers = listed_printers();
  if (auto* error = std::get_if<std::string>(&printers)) return InvokeResult::failure(*error);
  return InvokeResult::success(printers_json(std::get<std::vector<Printer>>(printers)));
}

InvokeResult print_pdf_direct(const PrintPdfArgs& args) {
  const auto pdf = base64_decode(args.pdf_base64);
  if (!pdf) return InvokeResult::failure("Failed to decode PDF: " + kNotBase64);
  // A raw queue prints whatever bytes it gets: only a PDF may reach it.
  if (!is_pdf(*pdf)) return InvokeResult::failure(kNotPdf);
  if (auto refused = refuse_unlisted(args.printer_name)) return InvokeResult::failure(*refused);

  auto folder = make_private_folder("tamrodel-print-");
  if (auto* error = std::get_if<std::string>(&folder)) {
    return InvokeResult::failure("Failed to write temp file: " + *error);
  }
  const auto& dir = std::get<std::filesystem::path>(folder);
  const std::string name = print_file_name();
  auto written = write_new_file(dir / name, *pdf);
  if (auto* error = std::get_if<std::string>(&written)) {
    remove_private_folder(dir);
    return InvokeResult::failure("Failed to write temp file: " + *error);
  }
  auto job = submit_print_job(args.printer_name, (dir / name).string(), name);
  remove_private_folder(dir);
  if (auto* error = std::get_if<PrintSystemError>(&job)) {
    return InvokeResult::failure("Print error: " + error->cause);
  }
  return InvokeResult::success("Print job completed successfully");
}

InvokeResult print_file_to_printer(const PrintFileArgs& args) {
  if (auto refused = refuse_unlisted(args.printer_name)) return InvokeResult::failure(*refused);
  auto job = submit_print_job(args.printer_name, args.file_path, job_title(args.file_path));
  if (auto* error = std::get_if<PrintSystemError>(&job)) {
    return InvokeResult::failure("Print error: " + error->cause);
  }
  return InvokeResult::success("Print job sent successfully");
}

InvokeResult print_pdf_to_printer(const PrintFileArgs& args) {
  // The PDF goes to the system's default printer; the printer name is not used.
  auto printers = listed_printers();
  if (auto* error = std::get_if<std::string>(&printers)) return InvokeResult::failure(*error);
  std::optional<std::string> target;
  for (const auto& printer : std::get<std::vector<Printer>>(printers)) {
    if (printer.is_default) target = printer.name;
  }
  if (!target) {
    return InvokeResult::failure("Failed to execute PDF print command: no default printer");
  }
  auto job = submit_print_job(*target, args.file_path, job_title(args.file_path));
  if (auto* error = std::get_if<PrintSystemError>(&job)) {
    return InvokeResult::failure("Failed to execute PDF print command: " + error->cause);
  }
  return InvokeResult::success("PDF print job initiated");
}

void save_and_open_pdf(AppHandle* app, const SavePdfArgs& args, Responder respond) {
  const auto pdf = base64_decode(args.pdf_base64);
  if (!pdf) {
    respond(InvokeResult::failure("Failed to decode PDF: " + kNotBase64));
    return;
  }
  if (!is_pdf(*pdf)) {
    respond(InvokeResult::failure(kNotPdf));
    return;
  }
  std::string name = safe_download_name(args.file_name);
  if (!ends_with_pdf(name)) name += ".pdf";

  auto folder = make_private_folder(kPdfFolderPrefix);
  if (auto* error = std::get_if<std::string>(&folder)) {
    respond(InvokeResult::failure("Failed to write PDF: " + *error));
    return;
  }
  const auto path = std::get<std::filesystem::path>(folder) / name;
  auto written = write_new_file(path, *pdf);
  if (auto* error = std::get_if<std::string>(&written)) {
    remove_private_folder(std::get<std::filesystem::path>(folder));
    respond(InvokeResult::failure("Failed to write PDF: " + *error));
    return;
  }
  // The viewer reads the file after this call has answered, so the file stays until the next
  // start removes it.
  if (app == nullptr) {
    respond(InvokeResult::failure("Failed to open PDF: the desktop is not available"));
    return;
  }
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  const std::string file_uri = uri != nullptr ? uri : "";
  g_free(uri);
  if (auto error = app->open_with_default_handler(file_uri)) {
    respond(InvokeResult::failure("Failed to open PDF: " + *error));
    return;
  }
  respond(InvokeResult::success(path.string()));
}

}  // namespace tamrodel
