#pragma once

#include "startup/app_builder.h"

namespace tamrodel {

// Runs once when the window "main" exists: lets its web view grant camera and microphone to
// the application's own pages. Never fails.
void setup_hook(AppHandle& app);

}  // namespace tamrodel
