// The running application inside the shell: its context, router, window and web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "context/app_context.h"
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

  // Runs every plugin's set-up; an error text when one fails.
  std::optional<std::string> set_up_plugins();
  // Creates the web context, the window "main" with its web view, and loads the start page.
  void create_main_window();
  void run_setup_hook();

  bool has_window(const std::string& label) const override;
  bool install_media_permission_handler(const std::string& label) override;

 private:
  WebKitUserContentManager* make_content_manager();

  AppBuilder builder_;
  AppContext context_;
  ShellOptions options_;
  std::string bridge_token_;
  WebKitWebContext* web_context_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

// Pieces of the shell, each in its own file.
void register_app_scheme(WebKitWebContext* web_context, ShellApp& app);
void connect_bridge(WebKitUserContentManager* manager, ShellApp& app);
void connect_navigation_policy(WebKitWebView* view);
void connect_media_permissions(WebKitWebView* view);
void enable_automation(WebKitWebContext* web_context, ShellApp& app);
// "scheme://host[:port]" of the page the view shows.
std::string current_origin(WebKitWebView* view);

}  // namespace tamrodel::shell
