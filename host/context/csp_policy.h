// The Content-Security-Policy header of an HTML answer: the configured policy with the
// table's hash sources added to script-src / style-src.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "context/asset_table.h"

namespace tamrodel {

std::string compose_csp_header(std::string_view policy, const std::vector<CspHashSource>& hashes);

}  // namespace tamrodel
