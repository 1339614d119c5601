/*
 * Writes time-stamped lines to standard error. write builds the whole line (time, level, text,
 * newline) before taking the lock, so the lock covers only the single fwrite.
 */
#include "util/log.hpp"

#include <cstdio>
#include <mutex>
#include <string>

#include "domain/time.hpp"

namespace hourloom::server::util {
namespace {
std::mutex log_mutex;

void write(std::string_view level, std::string_view line) {
  std::string text = domain::format_instant(domain::now_ms());
  text += ' ';
  text += level;
  text += ' ';
  text += line;
  text += '\n';
  std::lock_guard lock(log_mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
}
}  // namespace

void log_info(std::string_view line) {
  write("info", line);
}
void log_error(std::string_view line) {
  write("error", line);
}

}  // namespace hourloom::server::util
