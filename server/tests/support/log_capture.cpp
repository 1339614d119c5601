/*
 * Captures the process's standard error in a file inside a temporary folder. It swaps file
 * descriptor 2 for that file and keeps a duplicate of the old descriptor so the destructor can put
 * it back. text reads the file again on every call.
 */
#include "support/log_capture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hourloom::test {

LogCapture::LogCapture() {
  // Flushing first keeps output buffered before the capture from landing in the file.
  std::fflush(stderr);
  int file = ::open((dir_.path() / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  saved_ = ::dup(STDERR_FILENO);
  if (file < 0 || saved_ < 0 || ::dup2(file, STDERR_FILENO) < 0)
    throw std::runtime_error("cannot capture standard error");
  ::close(file);
}

LogCapture::~LogCapture() {
  // Flushes what was written during the capture into the file before the old descriptor is
  // restored.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  // Shown again, so a failing test still tells what the server said.
  std::fputs(text().c_str(), stderr);
}

std::string LogCapture::text() const {
  std::ifstream in(dir_.path() / "log");
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace hourloom::test
