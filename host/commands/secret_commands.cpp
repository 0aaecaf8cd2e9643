/*
 * Commands on the secret store. Each checks the requested name and the app through refuse_unknown,
 * then makes one call on app->secrets() and turns its error or value into exactly one answer on
 * the responder. A store error's text becomes the failure message.
 */
#include "commands/command_bodies.h"
#include "secrets/secret_store.h"

namespace tamrodel {

namespace {

// Nothing when the name may be used; else the refusal (already answered).
bool refuse_unknown(AppHandle* app, const std::string& name, Responder& respond) {
  // Returns true once it has already answered with a failure, so callers just return. The name is
  // checked before the app, so an unknown name is reported even when there is no store.
  if (!is_known_secret_name(name)) {
    respond(InvokeResult::failure("unknown secret name: " + name));
    return true;
  }
  if (app == nullptr) {
    respond(InvokeResult::failure("the secret store is not available"));
    return true;
  }
  return false;
}

}  // namespace

void get_secret(AppHandle* app, const SecretNameArgs& args, Responder respond) {
  const std::string& name = args.name;
  if (refuse_unknown(app, name, respond)) return;
  // The store gives either a SecretError or an optional string. A missing secret is answered as
  // JSON null, not as a failure.
  auto value = app->secrets().get(name);
  if (auto* error = std::get_if<SecretError>(&value)) {
    respond(InvokeResult::failure(error->text));
    return;
  }
  const auto& found = std::get<std::optional<std::string>>(value);
  respond(InvokeResult::success(found ? Json(*found) : Json(nullptr)));
}

void set_secret(AppHandle* app, const SetSecretArgs& args, Responder respond) {
  const std::string& name = args.name;
  const std::string& value = args.value;
  if (refuse_unknown(app, name, respond)) return;
  // set and remove return an optional error. Empty means success, which is answered with null.
  if (auto error = app->secrets().set(name, value)) {
    respond(InvokeResult::failure(error->text));
    return;
  }
  respond(InvokeResult::success(nullptr));
}

void delete_secret(AppHandle* app, const SecretNameArgs& args, Responder respond) {
  const std::string& name = args.name;
  if (refuse_unknown(app, name, respond)) return;
  if (auto error = app->secrets().remove(name)) {
    respond(InvokeResult::failure(error->text));
    return;
  }
  respond(InvokeResult::success(nullptr));
}

void secret_store_lasts(AppHandle* app, const NoArgs&, Responder respond) {
  if (app == nullptr) {
    respond(InvokeResult::failure("the secret store is not available"));
    return;
  }
  respond(InvokeResult::success(Json(app->secrets().lasts())));
}

}  // namespace tamrodel
