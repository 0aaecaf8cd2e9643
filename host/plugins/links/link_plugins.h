// The "shell" and "opener" plugins: each injects a link-click script into every page that
// hands outside links (http, https, mailto, tel) to the desktop instead of navigating, and
// opens such links in the desktop's default program (never through a shell). shell|open also
// takes sms: addresses, for the page's reminder links.
#pragma once

#include "ipc/plugin.h"

namespace tamrodel {

// True for an address with one of the link schemes the desktop may open: mailto, tel, http,
// https (`with_sms` adds sms), free of spaces and control characters.
bool is_openable_link(const std::string& url, bool with_sms = false);

class ShellPlugin : public Plugin {
 public:
  std::optional<std::string> setup(const PluginEnvironment& environment) override;
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;
  std::string page_script() const override;

 private:
  AppHandle* app_ = nullptr;
};

class OpenerPlugin : public Plugin {
 public:
  std::optional<std::string> setup(const PluginEnvironment& environment) override;
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;
  std::string page_script() const override;

 private:
  AppHandle* app_ = nullptr;
  const PermissionAuthority* permissions_ = nullptr;
};

}  // namespace tamrodel
