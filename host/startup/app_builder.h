// What start-up assembles before handing over to the shell: the router with its plugins in
// registration order, the command handler and the setup hook.
#pragma once

#include <functional>
#include <string>

#include "ipc/router.h"

namespace tamrodel {

// What the setup hook may ask of the running application.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual bool has_window(const std::string& label) const = 0;
  // Lets the window's web view grant camera and microphone to pages of the application
  // origin. False when the request cannot be delivered.
  virtual bool install_media_permission_handler(const std::string& label) = 0;
};

struct AppBuilder {
  Router router;
  std::function<void(AppHandle&)> setup_hook;
};

struct ShellOptions {
  bool automation = false;      // let WebKitWebDriver drive the window (test builds only)
  bool report_startup = false;  // print when the first invoke was answered (benchmarks)
};

}  // namespace tamrodel
