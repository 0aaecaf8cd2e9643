// What start-up assembles before handing over to the shell: the router with its plugins in
// registration order, the command handler and the setup hook.
#pragma once

#include <functional>
#include <string>

#include "ipc/app_handle.h"
#include "ipc/router.h"

namespace tamrodel {

struct AppBuilder {
  Router router;
  std::function<void(AppHandle&)> setup_hook;
};

struct ShellOptions {
  bool automation = false;      // let WebKitWebDriver drive the window (test builds only)
  bool report_startup = false;  // print when the first invoke was answered (benchmarks)
};

}  // namespace tamrodel
