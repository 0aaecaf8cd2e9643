// Milliseconds since the process started, for the start-up benchmark's report.
#pragma once

namespace tamrodel {

double milliseconds_since_process_start();

}  // namespace tamrodel
