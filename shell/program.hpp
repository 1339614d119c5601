#pragma once

namespace hourloom::shell {

// The whole start-up: builds the context, runs the application and returns its exit status
// when it has ended. Fatal start-up errors stop the process.
int run(int argc, char** argv);

}  // namespace hourloom::shell
