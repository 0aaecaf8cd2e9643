/*
 * Two update commands over the shared update_downloads() object. download_file runs synchronously
 * and returns its result, with the saved path as text. open_file answers through its responder and
 * fails at once when there is no app.
 */
#include "commands/command_bodies.h"
#include "updates/update_download.h"

namespace tamrodel {

InvokeResult download_file(const DownloadFileArgs& args) {
  auto outcome = update_downloads().download(args.url, args.filename);
  if (auto* error = std::get_if<std::string>(&outcome)) return InvokeResult::failure(*error);
  return InvokeResult::success(Json(std::get<std::filesystem::path>(outcome).string()));
}

void open_file(AppHandle* app, const OpenFileArgs& args, Responder respond) {
  if (app == nullptr) {
    respond(InvokeResult::failure("Failed to open " + args.path + ": no desktop"));
    return;
  }
  if (auto error = open_downloaded_file(update_downloads(), *app, args.path)) {
    respond(InvokeResult::failure(*error));
    return;
  }
  respond(InvokeResult::success(nullptr));
}

}  // namespace tamrodel
