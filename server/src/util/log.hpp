#pragma once

#include <string_view>

namespace hourloom::server::util {

// One line on standard error, time-stamped; lines of concurrent threads never interleave.
void log_info(std::string_view line);
void log_error(std::string_view line);

}  // namespace hourloom::server::util
