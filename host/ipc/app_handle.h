// What commands, plugins and the setup hook may ask of the running application: its windows,
// the desktop's default handlers and its secret store. The shell implements it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tamrodel {

class SecretStore;
class MediaPermissionStore;

enum class WindowAction { minimize, maximize, unmaximize, close, start_dragging };

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Window-thread only.
  virtual bool has_window(const std::string& label) const = 0;
  // Lets the window's web view grant camera and microphone to pages of the application
  // origin. False when the request cannot be delivered.
  virtual bool install_media_permission_handler(const std::string& label) = 0;
  // Hands `work` to the window thread from any thread. False when it cannot be delivered; work
  // that is dropped without running is destroyed (so its destructor may report that).
  virtual bool run_on_window_thread(std::function<void()> work) = 0;

  // Window-thread only. An error text when the window does not exist or the action fails.
  virtual std::optional<std::string> window_action(const std::string& label,
                                                   WindowAction action) = 0;
  // Window-thread only. Nothing when the window does not exist.
  virtual std::optional<bool> is_maximized(const std::string& label) const = 0;

  // Hands a URI to the desktop's default handler for its scheme (never through a shell).
  // Any thread. An error text when that fails.
  virtual std::optional<std::string> open_with_default_handler(const std::string& uri) = 0;

  virtual SecretStore& secrets() = 0;
  virtual MediaPermissionStore& media_permissions() = 0;
};

}  // namespace tamrodel
