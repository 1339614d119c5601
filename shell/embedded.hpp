#pragma once

#include <string_view>

namespace hourloom::shell {

// Files linked into the program at build time.
std::string_view embedded_assets();  // the packed UI (see platform/asset_format.hpp)
std::string_view embedded_icon();    // the application icon, PNG

}  // namespace hourloom::shell
