// The running application inside the shell: its context, router, window and web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "commands/media_permission_store.h"
#include "context/app_context.h"
#include "secrets/secret_store.h"
#include "startup/app_builder.h"

namespace tamrodel::shell {

class ShellApp : public AppHandle {
 public:
  ShellApp(AppBuilder builder, AppContext context, ShellOptions options);
  ~ShellApp() override;

  const AppContext& context() const { return context_; }
  const Router& router() const { return builder_.router; }
  const ShellOptions& options() const { return options_; }
  const std::string& bridge_token() const { return bridge_token_; }
  WebKitWebView* main_view() const { return view_; }
  // The address of the application's start page.
  std::string start_page() const;

  // Runs every plugin's set-up; an error text when one fails.
  std::optional<std::string> set_up_plugins();
  // Creates the web context, the window "main" with its web view, and loads the start page.
  void create_main_window();
  void run_setup_hook();

  bool has_window(const std::string& label) const override;
  bool install_media_permission_handler(const std::string& label) override;
  bool run_on_window_thread(std::function<void()> work) override;
  std::optional<std::string> window_action(const std::string& label, WindowAction action) override;
  std::optional<bool> is_maximized(const std::string& label) const override;
  std::optional<std::string> open_with_default_handler(const std::string& uri) override;
  SecretStore& secrets() override { return *secrets_; }
  MediaPermissionStore& media_permissions() override { return media_permissions_; }

  // The last mouse-button press in the window: where a window drag starts.
  struct Press {
    guint button = 0;
    gint x_root = 0, y_root = 0;
    guint32 time = 0;
  };

 private:
  WebKitUserContentManager* make_content_manager();

  AppBuilder builder_;
  AppContext context_;
  ShellOptions options_;
  std::string bridge_token_;
  WebKitWebContext* web_context_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::optional<Press> last_press_;
  std::unique_ptr<SecretStore> secrets_;
  MediaPermissionStore media_permissions_;
};

// Pieces of the shell, each in its own file.
void register_app_scheme(WebKitWebContext* web_context, ShellApp& app);
void connect_bridge(WebKitUserContentManager* manager, ShellApp& app);
void connect_navigation_policy(WebKitWebView* view);
// A page process that ends has the application loaded again (or the error page, when it keeps
// ending).
void connect_page_recovery(WebKitWebView* view, ShellApp& app);
void connect_media_permissions(WebKitWebView* view);
void enable_automation(WebKitWebContext* web_context, ShellApp& app);
// Downloads from the page land in the user's Downloads folder under a safe, unique name.
void connect_downloads(WebKitWebContext* web_context);
// window.open: outside links go to the desktop; blob: addresses open in a child view that
// may print.
void connect_new_windows(WebKitWebView* view, ShellApp& app);
// Hands a URI to the desktop's default handler for its scheme (an argument list, no shell).
std::optional<std::string> launch_default_handler(const std::string& uri);
// The secret store over the desktop's Secret Service, or in memory when none is reachable.
std::unique_ptr<SecretStore> make_desktop_secret_store();
// "scheme://host[:port]" of the page the view shows.
std::string current_origin(WebKitWebView* view);

}  // namespace tamrodel::shell
