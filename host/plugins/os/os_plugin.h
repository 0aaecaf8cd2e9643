// The "os" plugin: the platform's facts, injected into every page as a read-only global.
#pragma once

#include "ipc/plugin.h"

namespace tamrodel {

struct OsFacts {
  std::string eol, os_type, platform, family, version, arch, exe_extension;
};

// The facts of the machine this process runs on.
OsFacts current_os_facts();
std::string os_facts_script(const OsFacts& facts);

class OsPlugin : public Plugin {
 public:
  OsPlugin() : facts_(current_os_facts()) {}
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;
  std::string page_script() const override { return os_facts_script(facts_); }

 private:
  OsFacts facts_;
};

}  // namespace tamrodel
