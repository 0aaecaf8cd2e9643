/*
 * Reports the machine's facts as a page script. Fixed Linux values are combined with the kernel
 * release and machine name from uname, serialised to JSON and bound to a frozen, non-writable,
 * non-configurable window property. The plugin handles no command.
 */
#include "plugins/os/os_plugin.h"

#include <sys/utsname.h>

namespace tamrodel {

namespace {
const std::string kName = "os";
}

OsFacts current_os_facts() {
  OsFacts facts{"\n", "linux", "linux", "unix", "", "", ""};
  struct utsname name {};
  // When uname fails, version and arch stay empty.
  if (uname(&name) == 0) {
    facts.version = name.release;
    facts.arch = name.machine;
  }
  return facts;
}

std::string os_facts_script(const OsFacts& facts) {
  const Json object = {{"eol", facts.eol},
                       {"os_type", facts.os_type},
                       {"platform", facts.platform},
                       {"family", facts.family},
                       {"version", facts.version},
                       {"arch", facts.arch},
                       {"exe_extension", facts.exe_extension}};
  return "Object.defineProperty(window, '__TAMRODEL_OS__', { value: Object.freeze(" +
         object.dump() + "), writable: false, configurable: false });";
}

const std::string& OsPlugin::name() const { return kName; }

bool OsPlugin::handle(const std::string&, const InvokeRequest&, Responder) { return false; }

}  // namespace tamrodel
