// Commands whose subsystems are not part of this build yet: they answer that they are not
// available, after their arguments have been read like any other command's.
#include "commands/command_bodies.h"

namespace tamrodel {

namespace {
InvokeResult not_available(const std::string& command) {
  return InvokeResult::failure(command + " is not available yet");
}
}  // namespace

InvokeResult get_system_printers(const NoArgs&) { return not_available("get_system_printers"); }
InvokeResult print_pdf_direct(const PrintPdfArgs&) { return not_available("print_pdf_direct"); }
InvokeResult print_file_to_printer(const PrintFileArgs&) {
  return not_available("print_file_to_printer");
}
InvokeResult print_pdf_to_printer(const PrintFileArgs&) {
  return not_available("print_pdf_to_printer");
}
void save_and_open_pdf(AppHandle*, const SavePdfArgs&, Responder respond) {
  respond(not_available("save_and_open_pdf"));
}

}  // namespace tamrodel
