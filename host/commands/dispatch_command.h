// The application's own commands (every invoke whose name does not begin with "plugin:").
#pragma once

#include "ipc/invoke.h"

namespace tamrodel {

// Answers the call and returns true for an application command: a sync command is answered
// before this returns, a task command later from the task runtime (its arguments are read
// there too). Returns false, leaving the call unanswered, for any other name.
bool dispatch_command(InvokeRequest&& request, Responder respond);

}  // namespace tamrodel
