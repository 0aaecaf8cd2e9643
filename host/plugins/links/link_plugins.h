// The "shell" and "opener" plugins: each injects a link-click script into every page that
// hands outside links (http, https, mailto, tel) to the desktop instead of navigating.
#pragma once

#include "ipc/plugin.h"

namespace tamrodel {

class ShellPlugin : public Plugin {
 public:
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;
  std::string page_script() const override;
};

class OpenerPlugin : public Plugin {
 public:
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;
  std::string page_script() const override;
};

}  // namespace tamrodel
