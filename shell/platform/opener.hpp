#pragma once

#include <string>

namespace hourloom::shell::platform {

// Hands an address to the user's browser without waiting for it: the command in $BROWSER when
// set (the address as its own argument, never through a shell), else the desktop's default
// handler. Returns the error text, empty on success.
std::string open_in_browser(const std::string& uri);

}  // namespace hourloom::shell::platform
