#pragma once

namespace hourloom::test {

// The server program built beside the tests, for the cases that run it as a process.
const char* server_binary();

}  // namespace hourloom::test
