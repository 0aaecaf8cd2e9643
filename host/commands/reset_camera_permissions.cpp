#include <memory>

#include "commands/command_bodies.h"
#include "commands/media_permission_store.h"

namespace tamrodel {

namespace {

constexpr const char* kGranted = "הרשאות המצלמה אושרו! לחץ שוב על 'אפשר'.";
constexpr const char* kNotSupported = "לא הצלחתי לאשר הרשאות - ייתכן שגרסת WebView2 לא תומכת";
constexpr const char* kNoMainWindow = "לא נמצא חלון ראשי";

// The development server by address and by name, and the application's own origin in its
// https and custom-scheme forms.
const char* const kOrigins[] = {"http://127.0.0.1:8888", "http://localhost:8888",
                                "https://tamrodel.localhost", "tamrodel://localhost"};

// The grant work's one-shot answer: given when the work has run, or, when the work is dropped
// without running, by its destruction.
class GrantOutcome {
 public:
  explicit GrantOutcome(Responder respond) : respond_(std::move(respond)) {}
  ~GrantOutcome() { answer(InvokeResult::failure(kNotSupported)); }
  void answer(InvokeResult result) {
    if (answered_) return;
    answered_ = true;
    respond_(std::move(result));
  }

 private:
  Responder respond_;
  bool answered_ = false;
};

}  // namespace

void reset_camera_permissions(AppHandle* app, const NoArgs&, Responder respond) {
  if (app == nullptr) {
    respond(InvokeResult::failure(kNoMainWindow));
    return;
  }
  auto outcome = std::make_shared<GrantOutcome>(std::move(respond));
  const bool posted = app->run_on_window_thread([app, outcome] {
    if (!app->has_window("main")) {
      outcome->answer(InvokeResult::failure(kNoMainWindow));
      return;
    }
    MediaPermissionStore& store = app->media_permissions();
    for (const char* origin : kOrigins) {
      store.allow(origin, MediaKind::camera);
      store.allow(origin, MediaKind::microphone);
    }
    outcome->answer(InvokeResult::success(kGranted));
  });
  if (!posted) {
    outcome->answer(
        InvokeResult::failure(std::string("שגיאה: ") + "the window's event loop takes no work"));
  }
}

}  // namespace tamrodel
