// The window operations the page's title bar asks for.
#include "shell/shell_app.h"

namespace tamrodel::shell {

std::optional<std::string> ShellApp::window_action(const std::string& label, WindowAction action) {
  if (!has_window(label)) return std::string("window not found");
  GtkWindow* window = GTK_WINDOW(window_);
  switch (action) {
    case WindowAction::minimize:
      gtk_window_iconify(window);
      break;
    case WindowAction::maximize:
      gtk_window_maximize(window);
      break;
    case WindowAction::unmaximize:
      gtk_window_unmaximize(window);
      break;
    case WindowAction::close:
      gtk_window_close(window);
      break;
    case WindowAction::start_dragging:
      // The window manager moves the window with the pointer until the button is released.
      if (!last_press_) return std::string("no mouse button press to drag the window with");
      gtk_window_begin_move_drag(window, static_cast<gint>(last_press_->button),
                                 last_press_->x_root, last_press_->y_root, last_press_->time);
      break;
  }
  return std::nullopt;
}

std::optional<bool> ShellApp::is_maximized(const std::string& label) const {
  if (!has_window(label)) return std::nullopt;
  return gtk_window_is_maximized(GTK_WINDOW(window_)) != FALSE;
}

}  // namespace tamrodel::shell
