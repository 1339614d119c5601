#pragma once

#include <boost/json/value.hpp>
#include <string>

namespace hourloom::server::util {

// JSON text of a value, with numbers the way people and browsers expect them: 42.9 and 1260
// rather than the 4.29E1 and 1.26E3 that Boost.JSON writes.
std::string to_json_text(const boost::json::value& value);

}  // namespace hourloom::server::util
