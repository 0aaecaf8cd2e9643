#include "commands/dispatch_command.h"

namespace tamrodel {

bool dispatch_command(InvokeRequest&&, Responder) {
  // No application command is handled yet.
  return false;
}

}  // namespace tamrodel
