// Builds the application context on a thread of its own with an 8 MiB stack.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "context/app_context.h"

namespace tamrodel {

inline constexpr std::size_t kContextThreadStackSize = 8 * 1024 * 1024;

// The context, or the text of the fatal error: the thread could not be created, or building
// the context failed on it.
std::variant<AppContext, std::string> build_context_on_thread(AssetTable assets);

}  // namespace tamrodel
