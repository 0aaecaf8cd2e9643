// The process from its first instruction to the end of the event loop.
#pragma once

namespace tamrodel {

inline constexpr int kStartupFailureExitCode = 101;

// Answers the process's exit code.
int run_application(int argc, char** argv);

}  // namespace tamrodel
