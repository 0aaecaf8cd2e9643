#include "startup/startup_clock.h"

#include <chrono>

namespace tamrodel {

namespace {
// Initialised with the other statics, before main() runs.
const auto kProcessStart = std::chrono::steady_clock::now();
}  // namespace

double milliseconds_since_process_start() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
      .count();
}

}  // namespace tamrodel
