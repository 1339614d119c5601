#pragma once

#include <string>

#include "support/test_server.hpp"

namespace hourloom::test {

// Sends standard error (where the server logs) to a file for the life of the object.
class LogCapture {
 public:
  LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture();

  // Everything logged so far.
  std::string text() const;

 private:
  TempDir dir_;
  int saved_ = -1;
};

}  // namespace hourloom::test
