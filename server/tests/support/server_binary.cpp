#include "support/server_binary.hpp"

namespace hourloom::test {

// The build tree's absolute path reaches this one file only: in a flag of every test file (and
// of their precompiled header) it made each clone's compiler cache entries its own.
const char* server_binary() {
  return HOURLOOM_SERVER_BINARY;
}

}  // namespace hourloom::test
