#include "startup/setup_hook.h"

namespace tamrodel {

void setup_hook(AppHandle& app) {
  if (!app.has_window("main")) return;
  app.install_media_permission_handler("main");  // a failed hand-over is dropped
}

}  // namespace tamrodel
