// The page-side half of the invoke bridge, injected at document start into the top frame of
// application-origin pages.
#pragma once

#include <string>

namespace tamrodel::shell {

inline constexpr const char* kBridgeHandlerName = "tamrodel";

// `token` is a per-run secret that every message must carry: a frame that was not given the
// script (another origin, a child frame) cannot call the host.
std::string bridge_script(const std::string& token);

}  // namespace tamrodel::shell
