#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hourloom::server::util {

// Comma-separated values as RFC 4180 writes them: fields may be quoted with "..." (a quote
// inside doubled), quoted fields may hold commas and line breaks, lines end in CRLF or LF.
struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // blank lines left out
  std::string error;                           // why the text is not CSV, or empty
};

CsvTable parse_csv(std::string_view text);
// One field, quoted when it needs to be.
std::string csv_field(std::string_view value);

}  // namespace hourloom::server::util
