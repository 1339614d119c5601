#pragma once

#include <boost/json/object.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hourloom::server::api {

// One row of an import as the file gives it; `problems` collects what is wrong with it, by
// field (the first message per field).
struct RawRow {
  std::size_t row = 0;  // 1-based place in the file
  std::optional<std::int64_t> activity_id;
  std::string activity;
  std::optional<std::int64_t> start;
  std::optional<std::int64_t> end;
  boost::json::object problems;

  void problem(std::string_view field, std::string_view message);
};

// The rows of a JSON array of entries, read straight from the text (no document is built).
// Throws `http::ApiError` (400) when the text is not JSON or not an array.
std::vector<RawRow> rows_from_json(std::string_view body);
// The rows of CSV text with a header line naming the columns. Throws `http::ApiError` (400).
std::vector<RawRow> rows_from_csv(std::string_view body);

}  // namespace hourloom::server::api
