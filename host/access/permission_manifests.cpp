/*
 * Turns a fixed list of plugin sources into one manifest per plugin key. Each listed command gets
 * an allow and a deny permission named from the command. The source's default members become the
 * manifest's "default" set, and the opener alone gains a permission that has a scope but no
 * command. manifest_sources holds the data and build_permission_manifests assembles the map.
 * allow_permission_id is the naming rule the permission table uses to look identifiers up again,
 * so identifiers built there must match those emplaced here.
 */
#include "access/permission_manifests.h"

namespace tamrodel {

namespace {

// One plugin's raw data: its key, its command names as they appear in command keys, and the
// identifiers of its default set. Those identifiers may name permissions that no command produces,
// such as allow-default-urls, or other plugins' sets, as in the core entry.
struct ManifestSource {
  const char* key;
  std::vector<std::string> commands;
  std::vector<std::string> default_members;
};

// Rewrites the copy it takes by value, changing only underscores. For example, remove_at becomes
// remove-at, while discoverPrinters keeps its case.
std::string hyphenated(std::string command) {
  for (char& c : command) {
    if (c == '_') c = '-';
  }
  return command;
}

// One allow identifier per command, in command order, for plugins whose default set grants every
// command.
std::vector<std::string> allow_all(const std::vector<std::string>& commands) {
  std::vector<std::string> members;
  for (const auto& command : commands) members.push_back(allow_permission_id(command));
  return members;
}

// Rebuilt on each call. Default members are not checked against the commands here; a member that
// names no permission only throws when the permission table looks it up through permission_of.
std::vector<ManifestSource> manifest_sources() {
  // The menu and store lists are kept in variables because allow_all also derives their default
  // sets from them, so commands and defaults stay in step.
  const std::vector<std::string> menu = {"new",
                                         "append",
                                         "prepend",
                                         "insert",
                                         "remove",
                                         "remove_at",
                                         "items",
                                         "get",
                                         "popup",
                                         "create_default",
                                         "set_as_app_menu",
                                         "set_as_window_menu",
                                         "text",
                                         "set_text",
                                         "is_enabled",
                                         "set_enabled",
                                         "set_accelerator",
                                         "set_as_windows_menu_for_nsapp",
                                         "set_as_help_menu_for_nsapp",
                                         "is_checked",
                                         "set_checked",
                                         "set_icon"};
  const std::vector<std::string> store = {"load",    "get_store", "set",    "get",  "has",
                                          "delete",  "clear",     "reset",  "keys", "values",
                                          "entries", "length",    "reload", "save"};
  // Enters core:app like any other command, and its default member comes from the same rule, so
  // tamrodel_version yields allow-tamrodel-version in both places.
  const std::string shell_version = kShellVersionCommand;
  // Default sets are often a subset of the commands: sql leaves out allow-execute and shell grants
  // only allow-open. The core entry declares no commands, so its manifest holds only a default set
  // that names the other core plugins' default sets.
  return {
      {"android-print",
       {"discoverPrinters", "openPdf", "printPdf", "stopDiscovery"},
       {"allow-discoverPrinters", "allow-printPdf", "allow-stopDiscovery", "allow-openPdf"}},
      {"core",
       {},
       {"core:path:default", "core:event:default", "core:window:default", "core:webview:default",
        "core:app:default", "core:image:default", "core:resources:default", "core:menu:default",
        "core:tray:default"}},
      {"core:app",
       {"app_hide", "app_show", "bundle_type", "default_window_icon",
        "fetch_data_store_identifiers", "identifier", "name", "register_listener",
        "remove_data_store", "remove_listener", "set_app_theme", "set_dock_visibility",
        "supports_multiple_windows", shell_version, "version"},
       {"allow-version", "allow-name", allow_permission_id(shell_version), "allow-identifier",
        "allow-bundle-type", "allow-register-listener", "allow-remove-listener",
        "allow-supports-multiple-windows"}},
      {"core:event",
       {"emit", "emit_to", "listen", "unlisten"},
       {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
      {"core:image",
       {"from_bytes", "from_path", "new", "rgba", "size"},
       {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
      {"core:menu", menu, allow_all(menu)},
      {"core:path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"},
       {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
        "allow-dirname", "allow-extname", "allow-basename", "allow-is-absolute"}},
      {"core:resources", {"close"}, {"allow-close"}},
      {"core:tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
        "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
        "set_title", "set_tooltip", "set_visible"},
       {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
        "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
        "allow-set-icon-as-template", "allow-set-icon-with-as-template",
        "allow-set-show-menu-on-left-click"}},
      {"core:webview",
       {"clear_all_browsing_data", "create_webview", "create_webview_window", "get_all_webviews",
        "internal_toggle_devtools", "print", "reparent", "set_webview_auto_resize",
        "set_webview_background_color", "set_webview_focus", "set_webview_position",
        "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide", "webview_position",
        "webview_show", "webview_size"},
       {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
        "allow-internal-toggle-devtools"}},
      {"core:window",
       {"activity_name",
        "available_monitors",
        "center",
        "close",
        "create",
        "current_monitor",
        "cursor_position",
        "destroy",
        "get_all_windows",
        "hide",
        "inner_position",
        "inner_size",
        "internal_toggle_maximize",
        "is_always_on_top",
        "is_closable",
        "is_decorated",
        "is_enabled",
        "is_focused",
        "is_fullscreen",
        "is_maximizable",
        "is_maximized",
        "is_minimizable",
        "is_minimized",
        "is_resizable",
        "is_visible",
        "maximize",
        "minimize",
        "monitor_from_point",
        "outer_position",
        "outer_size",
        "primary_monitor",
        "request_user_attention",
        "scale_factor",
        "scene_identifier",
        "set_always_on_bottom",
        "set_always_on_top",
        "set_background_color",
        "set_badge_count",
        "set_badge_label",
        "set_closable",
        "set_content_protected",
        "set_cursor_grab",
        "set_cursor_icon",
        "set_cursor_position",
        "set_cursor_visible",
        "set_decorations",
        "set_effects",
        "set_enabled",
        "set_focus",
        "set_focusable",
        "set_fullscreen",
        "set_icon",
        "set_ignore_cursor_events",
        "set_max_size",
        "set_maximizable",
        "set_min_size",
        "set_minimizable",
        "set_overlay_icon",
        "set_position",
        "set_progress_bar",
        "set_resizable",
        "set_shadow",
        "set_simple_fullscreen",
        "set_size",
        "set_size_constraints",
        "set_skip_taskbar",
        "set_theme",
        "set_title",
        "set_title_bar_style",
        "set_visible_on_all_workspaces",
        "show",
        "start_dragging",
        "start_resize_dragging",
        "theme",
        "title",
        "toggle_maximize",
        "unmaximize",
        "unminimize"},
       {"allow-get-all-windows",    "allow-scale-factor",
        "allow-inner-position",     "allow-outer-position",
        "allow-inner-size",         "allow-outer-size",
        "allow-is-fullscreen",      "allow-is-minimized",
        "allow-is-maximized",       "allow-is-focused",
        "allow-is-decorated",       "allow-is-resizable",
        "allow-is-maximizable",     "allow-is-minimizable",
        "allow-is-closable",        "allow-is-visible",
        "allow-is-enabled",         "allow-title",
        "allow-current-monitor",    "allow-primary-monitor",
        "allow-monitor-from-point", "allow-available-monitors",
        "allow-cursor-position",    "allow-theme",
        "allow-is-always-on-top",   "allow-activity-name",
        "allow-scene-identifier",   "allow-internal-toggle-maximize"}},
      {"deep-link",
       {"get_current", "is_registered", "register", "unregister"},
       {"allow-get-current"}},
      {"http",
       {"fetch", "fetch_cancel", "fetch_cancel_body", "fetch_read_body", "fetch_send"},
       {"allow-fetch", "allow-fetch-cancel", "allow-fetch-send", "allow-fetch-read-body",
        "allow-fetch-cancel-body"}},
      {"opener",
       {"open_path", "open_url", "reveal_item_in_dir"},
       {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"}},
      {"os",
       {"arch", "exe_extension", "family", "hostname", "locale", "os_type", "platform", "version"},
       {"allow-arch", "allow-exe-extension", "allow-family", "allow-locale", "allow-os-type",
        "allow-platform", "allow-version"}},
      {"printer",
       {"create_temp_file", "custom_get_printers_by_name", "custom_print_pdf", "get_jobs",
        "get_jobs_by_id", "get_printers", "get_printers_by_name", "pause_job", "ping", "print_html",
        "print_pdf", "print_pdf_from_url", "remove_job", "remove_temp_file", "restart_job",
        "resume_job"},
       {"allow-create-temp-file", "allow-remove-temp-file", "allow-get-printers",
        "allow-get-printers-by-name", "allow-print-pdf", "allow-get-jobs", "allow-get-jobs-by-id",
        "allow-resume-job", "allow-restart-job", "allow-pause-job", "allow-remove-job",
        "allow-print-pdf-from-url"}},
      {"shell", {"execute", "kill", "open", "spawn", "stdin_write"}, {"allow-open"}},
      {"sql",
       {"close", "execute", "load", "select"},
       {"allow-close", "allow-load", "allow-select"}},
      {"store", store, allow_all(store)},
  };
}

// The opener's one permission with a scope and no command: the link schemes it may open.
Permission default_urls_permission() {
  // Has no allowed or denied commands, so granting it adds no command key. Its allow_scope, one
  // url pattern per object, is what the permission table copies into the opener's global scope.
  Permission permission;
  permission.identifier = "allow-default-urls";
  permission.allow_scope = std::vector<Json>{Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                                             Json{{"url", "http://*"}}, Json{{"url", "https://*"}}};
  return permission;
}

}  // namespace

// For example, set_as_app_menu gives allow-set-as-app-menu.
std::string allow_permission_id(const std::string& command) {
  return "allow-" + hyphenated(command);
}

ManifestMap build_permission_manifests() {
  ManifestMap manifests;
  for (auto& source : manifest_sources()) {
    Manifest manifest;
    // Every source gets a default set named "default" with an empty description.
    manifest.default_set = PermissionSet{"default", "", source.default_members};
    for (const auto& command : source.commands) {
      Permission allow;
      allow.identifier = allow_permission_id(command);
      allow.allowed_commands = {command};
      Permission deny;
      // Same hyphenation as the allow side: fetch_cancel gives deny-fetch-cancel, which denies
      // fetch_cancel.
      deny.identifier = "deny-" + hyphenated(command);
      deny.denied_commands = {command};
      // emplace ignores a repeated identifier, so a command listed twice still yields one allow
      // and one deny permission.
      manifest.permissions.emplace(allow.identifier, allow);
      manifest.permissions.emplace(deny.identifier, deny);
    }
    // Matched by key, so only the opener's manifest holds allow-default-urls, which its default
    // set names.
    if (std::string(source.key) == "opener") {
      Permission urls = default_urls_permission();
      manifest.permissions.emplace(urls.identifier, urls);
    }
    manifests.emplace(source.key, std::move(manifest));
  }
  return manifests;
}

}  // namespace tamrodel
