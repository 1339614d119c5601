/*
 * Turns an uploaded import, JSON or CSV, into RawRow values that hold what was read plus per-field
 * problems. JSON is streamed through boost::json's basic_parser into EntryHandler. Its event
 * methods track container depth to tell array elements from entry members, and they collect each
 * entry's four known members until finish_entry converts them. CSV goes through util::parse_csv
 * and a map of header names. Both paths share read_instant and RawRow::problem's
 * first-message-wins rule, so a row reports at most one message per field.
 */
#include "api/import_rows.hpp"

#include <boost/json/basic_parser_impl.hpp>
#include <cctype>
#include <charconv>
#include <map>

#include "domain/time.hpp"
#include "http/api_error.hpp"
#include "util/csv.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::ApiError;
using http::Status;

void RawRow::problem(std::string_view field, std::string_view message) {
  // Only the first message per field is kept, so a later call for the same field is ignored.
  if (!problems.contains(field)) problems[field] = json::array{json::string(message)};
}

namespace {

void read_instant(RawRow& row, std::string_view field, std::string_view text,
                  std::optional<std::int64_t>& out) {
  // An empty text counts as missing and leaves `out` untouched.
  if (text.empty()) return row.problem(field, "This field is required.");
  out = domain::parse_instant(text);
  if (!out) {
    row.problem(field,
                "Enter an ISO 8601 instant with a time zone, e.g. 2024-03-04T09:00:00.000Z.");
  }
}

void read_activity_id(RawRow& row, std::string_view text) {
  if (text.empty()) return;
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text must be the number. For "12a", parsing stops at 'a', and " 12" fails at once
  // because from_chars skips no spaces; "-3" is accepted.
  if (ec != std::errc() || end != text.data() + text.size()) {
    return row.problem("activity_id", "Enter a whole number.");
  }
  row.activity_id = id;
}

// Parser events turned into rows as they come. The array's elements are the entries; inside
// an entry only the four known members are kept, anything deeper is skipped. A member given
// twice counts as its last value, as in a parsed document.
class EntryHandler {
 public:
  // basic_parser requires these limits from its handler; the largest size_t puts no handler limit
  // on arrays, objects, strings or keys.
  static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
  static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
  static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);
  static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);

  std::vector<RawRow> rows;
  // Set when the document's top value is an array; rows_from_json refuses the document when it
  // stays false.
  bool top_is_array = false;

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }

  bool on_array_begin(json::error_code&) {
    // Depth 0 is the document itself. A nested array is a value like any other: as an array
    // element it becomes an error row, and as an entry member it becomes a wrong-typed field.
    if (depth_ == 0) {
      top_is_array = true;
    } else {
      on_value(Kind::kOther);
    }
    ++depth_;
    return true;
  }
  bool on_array_end(std::size_t, json::error_code&) {
    --depth_;
    return true;
  }

  bool on_object_begin(json::error_code&) {
    // Only objects directly inside the top array start an entry. The four slots are reset so
    // nothing carries over from the previous entry, and a missing member reads as null.
    if (top_is_array && depth_ == 1) {
      for (auto& field : fields_) field = Field{};
      member_ = -1;
      entry_open_ = true;
      ++depth_;
      return true;
    }
    on_value(Kind::kOther);
    ++depth_;
    return true;
  }
  bool on_object_end(std::size_t, json::error_code&) {
    --depth_;
    // Depth returns to 1 only when the entry object itself closes; nested objects closing deeper
    // leave the entry open.
    if (entry_open_ && depth_ == 1) {
      entry_open_ = false;
      finish_entry();
    }
    return true;
  }

  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    if (in_entry()) key_.append(s.data(), s.size());
    return true;
  }
  // A key may arrive split across on_key_part calls, so the final part completes key_. An unknown
  // key sets member_ to -1, which makes its value ignored.
  bool on_key(json::string_view s, std::size_t, json::error_code&) {
    if (!in_entry()) return true;
    key_.append(s.data(), s.size());
    member_ = -1;
    for (int i = 0; i < kMembers; ++i) {
      if (key_ == kNames[i]) member_ = i;
    }
    key_.clear();
    return true;
  }

  bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
    if (in_entry() && member_ >= 0) text_.append(s.data(), s.size());
    return true;
  }
  bool on_string(json::string_view s, std::size_t, json::error_code&) {
    if (in_entry() && member_ >= 0) {
      text_.append(s.data(), s.size());
      fields_[member_] = Field{Kind::kString, std::move(text_), 0};
      text_.clear();
      return true;
    }
    on_value(Kind::kOther);
    return true;
  }

  bool on_number_part(json::string_view, json::error_code&) { return true; }
  bool on_int64(std::int64_t i, json::string_view, json::error_code&) {
    if (in_entry() && member_ >= 0) {
      fields_[member_] = Field{Kind::kInt64, {}, i};
      return true;
    }
    on_value(Kind::kOther);
    return true;
  }
  // Integers beyond int64 range and numbers with a fraction or exponent count as a wrong type, so
  // activity_id 1.5 gets "Enter a whole number."
  bool on_uint64(std::uint64_t, json::string_view, json::error_code&) {
    on_value(Kind::kOther);
    return true;
  }
  bool on_double(double, json::string_view, json::error_code&) {
    on_value(Kind::kOther);
    return true;
  }
  bool on_bool(bool, json::error_code&) {
    on_value(Kind::kOther);
    return true;
  }
  // null is kept as kNull, so a null member reads exactly like an absent one.
  bool on_null(json::error_code&) {
    on_value(Kind::kNull);
    return true;
  }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }

 private:
  enum class Kind { kNull, kString, kInt64, kOther };
  struct Field {
    Kind kind = Kind::kNull;  // absent counts as null
    std::string text;
    std::int64_t number = 0;
  };
  static constexpr int kMembers = 4;
  static constexpr const char* kNames[kMembers] = {"activity_id", "activity", "start_time",
                                                   "end_time"};

  bool in_entry() const { return entry_open_ && depth_ == 2; }

  // A value that is not an entry's string or whole number: an element of the array that is no
  // object, or a member of an entry of another type.
  void on_value(Kind kind) {
    // Without a top-level array nothing is recorded, and rows_from_json refuses the document as a
    // whole.
    if (!top_is_array) return;
    if (depth_ == 1) {
      RawRow row;
      // Error rows take a row number too, so numbering follows element positions: in [{...}, 5,
      // {...}] the third element is row 3.
      row.row = rows.size() + 1;
      row.problem("detail", "Each entry must be a JSON object.");
      rows.push_back(std::move(row));
    } else if (in_entry() && member_ >= 0) {
      fields_[member_] = Field{kind, {}, 0};
    }
  }

  void finish_entry() {
    RawRow row;
    row.row = rows.size() + 1;
    const Field& id = fields_[0];
    // A JSON string such as "7" is not taken as an id; only an integer token gives one, and null
    // or absence gives none.
    if (id.kind == Kind::kInt64) {
      row.activity_id = id.number;
    } else if (id.kind != Kind::kNull) {
      row.problem("activity_id", "Enter a whole number.");
    }
    std::string_view texts[kMembers];
    for (int i = 1; i < kMembers; ++i) {
      const Field& field = fields_[i];
      if (field.kind == Kind::kString) {
        texts[i] = field.text;
      } else if (field.kind != Kind::kNull) {
        row.problem(kNames[i], "Expected a text.");
      }
    }
    row.activity = std::string(texts[1]);
    // A time member of the wrong type already has its message. Skipping read_instant then leaves
    // start or end unset.
    if (!row.problems.contains("start_time")) read_instant(row, "start_time", texts[2], row.start);
    if (!row.problems.contains("end_time")) read_instant(row, "end_time", texts[3], row.end);
    rows.push_back(std::move(row));
  }

  int depth_ = 0;            // containers open around the current event
  bool entry_open_ = false;  // inside an object that is an element of the array
  int member_ = -1;          // the entry's member being read: index into kNames, or -1
  std::string key_;          // a key arriving in parts
  std::string text_;         // a string value arriving in parts
  Field fields_[kMembers];
};

}  // namespace

std::vector<RawRow> rows_from_json(std::string_view body) {
  json::basic_parser<EntryHandler> parser{json::parse_options{}};
  json::error_code ec;
  // With more=false the body must be one complete text. Consuming less than all of it means
  // something follows the first value, and done() false means the text ended early, e.g. "[{".
  const std::size_t used = parser.write_some(false, body.data(), body.size(), ec);
  if (ec || used != body.size() || !parser.done()) {
    throw ApiError::detail(Status::bad_request, "The import is not valid JSON.");
  }
  if (!parser.handler().top_is_array) {
    throw ApiError::detail(Status::bad_request, "The import must be a JSON array of entries.");
  }
  return std::move(parser.handler().rows);
}

std::vector<RawRow> rows_from_csv(std::string_view body) {
  auto table = util::parse_csv(body);
  if (!table.error.empty()) throw ApiError::detail(Status::bad_request, table.error);
  if (table.rows.empty()) throw ApiError::detail(Status::bad_request, "The import is empty.");
  std::map<std::string, std::size_t> columns;
  // Header names are lowercased with spaces removed, so " Start_Time" matches start_time. For a
  // repeated name, emplace keeps the first column.
  for (std::size_t i = 0; i < table.rows[0].size(); ++i) {
    std::string name;
    for (char c : table.rows[0][i]) {
      if (c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    columns.emplace(name, i);
  }
  // Both time columns are required, while an activity can come from either its id column or its
  // name column.
  if (!columns.count("start_time") || !columns.count("end_time") ||
      (!columns.count("activity") && !columns.count("activity_id"))) {
    throw ApiError::detail(Status::bad_request,
                           "The first line must name the columns start_time, end_time and "
                           "activity or activity_id.");
  }
  // A column the header lacks, or a line shorter than the header, yields an empty cell, which
  // read_instant reports as required.
  auto cell = [&](const std::vector<std::string>& line, const char* name) -> std::string_view {
    auto it = columns.find(name);
    return it != columns.end() && it->second < line.size() ? std::string_view(line[it->second])
                                                           : std::string_view();
  };
  std::vector<RawRow> rows;
  rows.reserve(table.rows.size() - 1);
  for (std::size_t i = 1; i < table.rows.size(); ++i) {
    const auto& line = table.rows[i];
    RawRow row;
    // Rows count from 1 after the header line, so the file's second line is row 1.
    row.row = rows.size() + 1;
    read_activity_id(row, cell(line, "activity_id"));
    row.activity = std::string(cell(line, "activity"));
    read_instant(row, "start_time", cell(line, "start_time"), row.start);
    read_instant(row, "end_time", cell(line, "end_time"), row.end);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace hourloom::server::api
