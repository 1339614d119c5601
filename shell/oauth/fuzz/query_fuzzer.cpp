// libFuzzer target: arbitrary request bytes through the callback's parsing, as the loopback
// server does it. Build and run with scripts/test-fuzz.
#include <cstddef>
#include <cstdint>
#include <string>

#include "callback_query.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string request =
      hourloom::shell::to_valid_utf8(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const char* name : {"code", "state", "error", "error_description"}) {
    auto value = hourloom::shell::extract_query_param(request, name);
    if (auto* text = std::get_if<std::string>(&value)) (void)hourloom::shell::escape_html(*text);
  }
  (void)hourloom::shell::url_decode(request);
  return 0;
}
