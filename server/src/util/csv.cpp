/*
 * Reads and writes CSV text. parse_csv walks the text once as a small state machine, tracking
 * whether it is inside quotes and whether the current field was quoted. It collects characters
 * into a field, fields into a row and rows into the table. At the first malformed spot it returns
 * the rows gathered so far with an error set. csv_field writes one value in the form parse_csv
 * reads back.
 */
#include "util/csv.hpp"

namespace hourloom::server::util {

CsvTable parse_csv(std::string_view text) {
  CsvTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a spreadsheet's BOM
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;      // inside a quoted field
  bool was_quoted = false;  // the current field was quoted (so "" is a value, not a blank)
  // Counts physical lines, including line breaks inside quoted fields, so errors name the line as
  // it appears in the file.
  std::size_t line = 1;
  auto end_field = [&] {
    row.push_back(std::move(field));
    field.clear();
    was_quoted = false;
  };
  auto end_row = [&] {
    end_field();
    // A row holding one empty field is dropped, e.g. the empty line between two consecutive LFs.
    if (!(row.size() == 1 && row[0].empty())) table.rows.push_back(std::move(row));
    row.clear();
    ++line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside a quoted field stands for one quote: "a""b" yields a"b.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
    } else if (c == '"') {
      // A quote may only open a field at its start: ab"c is refused, as is a second opening quote
      // after "a".
      if (!field.empty() || was_quoted) {
        table.error = "Line " + std::to_string(line) + ": a quote inside an unquoted field.";
        return table;
      }
      quoted = was_quoted = true;
    } else if (c == ',') {
      end_field();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // the LF ends the row
    } else if (c == '\n') {
      end_row();
    } else if (was_quoted) {
      table.error = "Line " + std::to_string(line) + ": text after a closing quote.";
      return table;
    } else {
      field += c;
    }
  }
  if (quoted) {
    table.error = "Line " + std::to_string(line) + ": a quoted field is never closed.";
    return table;
  }
  // Ends a last row that has no trailing line break; empty text, or text ending in a line break,
  // adds nothing here.
  if (!field.empty() || was_quoted || !row.empty()) end_row();
  return table;
}

// Quoting is needed only for a comma, quote, CR or LF; quotes inside are doubled, e.g. say "hi"
// becomes "say ""hi""".
std::string csv_field(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace hourloom::server::util
