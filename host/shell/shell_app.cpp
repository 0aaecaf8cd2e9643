/*
 * Owns the main window, its web view and web context, the per-run bridge token and the secret
 * store. `run` calls `set_up_plugins`, then `create_main_window`, then `run_setup_hook`.
 * `create_main_window` gives the web context per-application data and cache folders and injects
 * the bridge and plugin page scripts into the top frame of application-origin pages. It also wires
 * navigation, recovery, new-window and download handling, then loads the start page. Destroying
 * the window clears `window_` and `view_` and quits the GTK loop, so `has_window` then answers
 * false.
 */
#include "shell/shell_app.h"

#include <random>

#include "context/url_origin.h"
#include "shell/bridge_script.h"
#include "shell/main_thread.h"
#include "shell/shell.h"
#include "util/base64.h"

namespace tamrodel::shell {

namespace {

// Keeps the low byte of each of 24 draws; base64 turns those 24 bytes into a 32-character token
// with no padding.
std::string random_token() {
  std::random_device device;
  std::string bytes;
  for (int i = 0; i < 24; ++i) bytes += static_cast<char>(device() & 0xFF);
  return base64_encode(bytes);
}

WebKitUserScript* page_start_script(const std::string& source) {
  const std::string pattern = std::string(kAppOrigin) + "/*";
  const char* allow_list[] = {pattern.c_str(), nullptr};
  return webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
}

// Wraps the icon's bytes without copying them: 8-bit RGB with alpha, kSize pixels square,
// rowstride kSize*4. No destroy notify is given, so `icon.rgba` must stay alive while the pixbuf
// is in use.
GdkPixbuf* icon_pixbuf(const WindowIcon& icon) {
  return gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, WindowIcon::kSize,
                                  WindowIcon::kSize, WindowIcon::kSize * 4, nullptr, nullptr);
}

}  // namespace

// Empty when the view has no address yet or `origin_of` cannot parse it, so a comparison with
// `kAppOrigin` then fails.
std::string current_origin(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return {};
  auto origin = origin_of(uri);
  return origin ? origin->to_string() : std::string();
}

ShellApp::ShellApp(AppBuilder builder, AppContext context, ShellOptions options)
    : builder_(std::move(builder)),
      context_(std::move(context)),
      options_(options),
      bridge_token_(random_token()),
      secrets_(make_desktop_secret_store()) {}

// `web_context_` holds the reference from `webkit_web_context_new_with_website_data_manager`; it
// stays null if no window was ever created.
ShellApp::~ShellApp() {
  if (web_context_ != nullptr) g_object_unref(web_context_);
}

// Every plugin gets the same environment, with this object as host. The first setup error stops
// the loop and is returned, and the plugins after it stay unset.
std::optional<std::string> ShellApp::set_up_plugins() {
  const PluginEnvironment environment{context_.config, user_config_dir(context_.config.identifier),
                                      user_data_dir(context_.config.identifier), this,
                                      context_.permissions.get()};
  for (const auto& name : builder_.router.plugin_names()) {
    if (auto error = builder_.router.find_plugin(name)->setup(environment)) return error;
  }
  return std::nullopt;
}

WebKitUserContentManager* ShellApp::make_content_manager() {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  // The bridge script heads the list; plugin scripts follow in `plugin_names` order, and a plugin
  // with an empty page script adds nothing.
  std::vector<std::string> scripts = {bridge_script(bridge_token_)};
  for (const auto& name : builder_.router.plugin_names()) {
    std::string script = builder_.router.find_plugin(name)->page_script();
    if (!script.empty()) scripts.push_back(std::move(script));
  }
  for (const auto& source : scripts) {
    WebKitUserScript* script = page_start_script(source);
    webkit_user_content_manager_add_script(manager, script);
    // The manager keeps its own reference, so the local one is dropped.
    webkit_user_script_unref(script);
  }
  connect_bridge(manager, *this);
  return manager;
}

void ShellApp::create_main_window() {
  const std::string identifier = context_.config.identifier;
  // Both folders sit under a "webview" subfolder of the application's data and cache folders.
  const std::string data_dir = (user_data_dir(identifier) / "webview").string();
  const std::string cache_dir = (user_cache_dir(identifier) / "webview").string();
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  web_context_ = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  // The scheme, downloads and automation are attached to the context before the view that uses it
  // is created.
  register_app_scheme(web_context_, *this);
  connect_downloads(web_context_);
  if (options_.automation) enable_automation(web_context_, *this);

  // Only the first configured window is used, so the configuration must hold at least one.
  const WindowConfig& config = context_.config.windows.front();
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, options_.automation ? TRUE : FALSE);
  webkit_settings_set_zoom_text_only(settings, FALSE);

  WebKitUserContentManager* manager = make_content_manager();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_,
                                       "settings", settings, "user-content-manager", manager,
                                       "is-controlled-by-automation",
                                       options_.automation ? TRUE : FALSE, nullptr));
  // The view holds its own references to the settings and the manager.
  g_object_unref(settings);
  g_object_unref(manager);
  connect_navigation_policy(view_);
  connect_page_recovery(view_, *this);
  connect_new_windows(view_, *this);
  // Remember the last button press: a window drag the page asks for starts from it.
  auto remember_press = +[](GtkWidget*, GdkEventButton* event, gpointer data) -> gboolean {
    // Stored for a later window drag; returning FALSE lets the page still receive the press.
    static_cast<ShellApp*>(data)->last_press_ =
        Press{event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root),
              event->time};
    return FALSE;
  };
  g_signal_connect(view_, "button-press-event", G_CALLBACK(remember_press), this);
  // A reload or a new page: what the old page left open in the plugins is released.
  g_signal_connect(view_, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     // Fires for every load, including the reloads made by page recovery.
                     if (event == WEBKIT_LOAD_STARTED) {
                       static_cast<ShellApp*>(data)->router().page_loading();
                     }
                   }),
                   this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), config.width, config.height);
  gtk_window_set_decorated(GTK_WINDOW(window_), config.decorations ? TRUE : FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window_), config.resizable ? TRUE : FALSE);
  if (GdkPixbuf* icon = icon_pixbuf(context_.icon)) {
    gtk_window_set_icon(GTK_WINDOW(window_), icon);
    g_object_unref(icon);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* self = static_cast<ShellApp*>(data);
                     // Cleared before quitting so that `has_window` and
                     // `install_media_permission_handler` stop using the destroyed widgets.
                     self->window_ = nullptr;
                     self->view_ = nullptr;
                     gtk_main_quit();
                   }),
                   this);
  // The page may close itself (and an automation session closes its browsing context).
  g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     auto* self = static_cast<ShellApp*>(data);
                     // The window may already be destroyed, in which case `window_` is null.
                     if (self->window_ != nullptr) gtk_widget_destroy(self->window_);
                   }),
                   this);

  webkit_web_view_load_uri(view_, start_page().c_str());
  gtk_widget_show_all(window_);
  if (config.focus) gtk_window_present(GTK_WINDOW(window_));
}

// A window url of index.html gives kAppOrigin followed by /index.html.
std::string ShellApp::start_page() const {
  return std::string(kAppOrigin) + "/" + context_.config.windows.front().url;
}

void ShellApp::run_setup_hook() {
  if (builder_.setup_hook) builder_.setup_hook(*this);
}

bool ShellApp::has_window(const std::string& label) const {
  // Only the first window's label can match.
  return window_ != nullptr && label == context_.config.windows.front().label;
}

bool ShellApp::run_on_window_thread(std::function<void()> work) {
  run_on_main_thread(std::move(work));
  // Always true, because the work is always handed to the main context.
  return true;
}

std::optional<std::string> ShellApp::open_with_default_handler(const std::string& uri) {
  return launch_default_handler(uri);
}

bool ShellApp::install_media_permission_handler(const std::string& label) {
  // Fails for any label other than the main window's, or once the view is gone.
  if (!has_window(label) || view_ == nullptr) return false;
  connect_media_permissions(view_);
  return true;
}

}  // namespace tamrodel::shell
