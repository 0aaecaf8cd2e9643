// The shell's built-in plugins and the deep-link plugin: app (names and version), window (the
// title bar's window operations), deep-link (no URL schemes here) and the built-ins whose
// commands this application does not serve.
#pragma once

#include "ipc/plugin.h"

namespace tamrodel {

class AppPlugin : public Plugin {
 public:
  std::optional<std::string> setup(const PluginEnvironment& environment) override;
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;

 private:
  std::string version_, product_name_, identifier_;
};

class WindowPlugin : public Plugin {
 public:
  std::optional<std::string> setup(const PluginEnvironment& environment) override;
  void set_app(AppHandle* app) { app_ = app; }
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;

 private:
  AppHandle* app_ = nullptr;
};

class DeepLinkPlugin : public Plugin {
 public:
  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;
};

// A built-in plugin none of whose commands is served: every call is "not found".
class InertPlugin : public Plugin {
 public:
  explicit InertPlugin(std::string name) : name_(std::move(name)) {}
  const std::string& name() const override { return name_; }
  bool handle(const std::string&, const InvokeRequest&, Responder) override { return false; }

 private:
  std::string name_;
};

}  // namespace tamrodel
