// Bulk import and export of a user's time entries, as JSON or CSV.
#include <algorithm>
#include <boost/json/serialize.hpp>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <variant>

#include "api/import_rows.hpp"
#include "api/routes.hpp"
#include "db/activities.hpp"
#include "db/areas.hpp"
#include "db/entries.hpp"
#include "db/users.hpp"
#include "domain/imports.hpp"
#include "domain/time.hpp"
#include "http/api_error.hpp"
#include "util/csv.hpp"

namespace hourloom::server::api {
namespace json = boost::json;
using http::ApiError;
using http::Reply;
using http::RequestContext;
using http::Status;

namespace {

// The router refuses larger import bodies before import_entries runs.
constexpr std::size_t kMaxImportBytes = 32 * 1024 * 1024;
// Checked after parsing, so an over-long import is refused without touching the database.
constexpr std::size_t kMaxImportRows = 100'000;
// Only the first 100 failing rows go into the error reply; error_count still carries the full
// count.
constexpr std::size_t kShownProblemRows = 100;
constexpr std::size_t kExportRowsPerPiece = 1000;
constexpr std::string_view kPathSeparator = " / ";

// The user's activities by name and by path ("Parent / Child"), for reading and writing rows.
class ActivityNames {
 public:
  // Every row is loaded before any path is built, because path() follows parent links to rows
  // anywhere in the list. Paths are keyed in ascending id order, so when two activities share a
  // path the larger id is kept. by_name_ keeps every id per name so that ambiguity can be
  // reported.
  ActivityNames(db::Connection& conn, std::int64_t user_id) {
    for (auto& row : db::Activities(conn).list(user_id)) rows_.emplace(row.id, std::move(row));
    for (const auto& [id, row] : rows_) {
      paths_[path(id)] = id;
      by_name_[row.name].push_back(id);
    }
  }

  const db::ActivityRow* find(std::int64_t id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
  }

  std::vector<std::string> names(std::int64_t id) const {
    std::vector<std::string> out;
    // Walks from the activity up through parent_id, then reverses: "Email" under "Work" gives
    // {"Work", "Email"}. The size bound ends the walk after rows_.size()+1 names, so a cycle in
    // parent links cannot loop forever. An unknown id gives an empty list.
    for (const auto* row = find(id); row && out.size() <= rows_.size();
         row = row->parent_id ? find(*row->parent_id) : nullptr) {
      out.push_back(row->name);
    }
    std::reverse(out.begin(), out.end());
    return out;
  }

  std::string path(std::int64_t id) const {
    std::string out;
    for (const auto& name : names(id)) {
      if (!out.empty()) out += kPathSeparator;
      out += name;
    }
    return out;
  }

  // The activity a row names: a path first, then a name that only one activity has.
  std::variant<std::int64_t, std::string> resolve(const std::string& text) const {
    // An exact path match wins even when the same text is also the bare name of some activity.
    if (auto it = paths_.find(text); it != paths_.end()) return it->second;
    auto it = by_name_.find(text);
    if (it == by_name_.end()) return "No activity is named \"" + text + "\".";
    if (it->second.size() > 1) {
      return "Several activities are named \"" + text + "\"; give its path (\"Parent / " + text +
             "\") or its activity_id.";
    }
    return it->second.front();
  }

 private:
  std::map<std::int64_t, db::ActivityRow> rows_;
  std::map<std::string, std::int64_t> paths_;
  std::map<std::string, std::vector<std::int64_t>> by_name_;
};

// The activity of a row: its activity_id when that is one of the user's, else its name or path
// (so an export re-imports into another account by name).
std::optional<std::int64_t> resolve_activity(const ActivityNames& names, RawRow& row) {
  std::optional<std::int64_t> id;
  if (row.activity_id && names.find(*row.activity_id)) {
    id = row.activity_id;
  } else if (!row.activity.empty()) {
    auto found = names.resolve(row.activity);
    if (auto* message = std::get_if<std::string>(&found)) {
      row.problem("activity", *message);
      return std::nullopt;
    }
    id = std::get<std::int64_t>(found);
  } else if (row.activity_id) {
    row.problem("activity_id", "Activity not found.");
    return std::nullopt;
  } else if (!row.problems.contains("activity_id")) {
    row.problem("activity", "Give the activity's name or its activity_id.");
    return std::nullopt;
  } else {
    return std::nullopt;
  }
  // find cannot be null here, because both branches above produced an id present in rows_.
  if (!names.find(*id)->trackable) {
    row.problem("activity", "\"" + names.path(*id) + "\" is a group and cannot be tracked.");
    return std::nullopt;
  }
  return id;
}

Reply import_entries(App& app, RequestContext& ctx) {
  const auto& request = ctx.request();
  auto type = request[boost::beast::http::field::content_type];
  // rfind at position 0 is a prefix test, so "text/csv; charset=utf-8" selects CSV; any other or
  // missing content type is parsed as JSON.
  const bool csv = std::string_view(type.data(), type.size()).rfind("text/csv", 0) == 0;
  // Parsed here in the read lane; only the checks against stored data and the writing run on
  // the writer.
  auto rows = csv ? rows_from_csv(request.body()) : rows_from_json(request.body());
  if (rows.size() > kMaxImportRows) {
    throw ApiError::detail(Status::payload_too_large,
                           "An import holds at most 100,000 entries; split the file.");
  }
  if (rows.empty()) throw ApiError::detail(Status::bad_request, "The import holds no entries.");

  const std::int64_t user_id = ctx.caller().user_id;
  // The checks and the insert run in one db.write call; any failing row throws before add_many, so
  // the import stores all rows or none.
  auto imported = app.db.write([&](db::Connection& conn) {
    ActivityNames names(conn, user_id);
    const std::int64_t now = domain::now_ms();
    std::vector<domain::ImportRow> checked;
    // The first checked row sets both bounds. When no row passes they stay inverted, so around()
    // is skipped below.
    std::int64_t from = std::numeric_limits<std::int64_t>::max();
    std::int64_t to = std::numeric_limits<std::int64_t>::min();
    for (auto& row : rows) {
      auto activity = resolve_activity(names, row);
      // Rows lacking an activity, start or end stay out of checked but keep their problems for the
      // report.
      if (activity && row.start && row.end) {
        checked.push_back({row.row, *activity, *row.start, *row.end});
        from = std::min(from, *row.start);
        to = std::max(to, *row.end);
      }
    }
    db::Entries entries(conn);
    std::vector<domain::timeline::Entry> existing;
    if (!checked.empty()) existing = entries.around(user_id, from, to);
    for (const auto& p : domain::check_import(checked, existing, now)) {
      // p.row is the row's 1-based number, so this depends on rows[i].row being i+1. Problems
      // without a field are filed under "detail".
      rows[p.row - 1].problem(p.field.empty() ? "detail" : p.field, p.message);
    }

    json::array shown;
    std::size_t failed = 0;
    for (const auto& row : rows) {
      if (row.problems.empty()) continue;
      // Counting goes on past the shown limit, so error_count covers every failing row.
      if (++failed <= kShownProblemRows) {
        shown.push_back(json::object{{"row", row.row}, {"errors", row.problems}});
      }
    }
    if (failed > 0) {
      throw ApiError(
          Status::bad_request,
          json::object{{"detail", "Nothing was imported: " + std::to_string(failed) + " of " +
                                      std::to_string(rows.size()) + " entries have problems."},
                       {"rows", std::move(shown)},
                       {"error_count", failed}});
    }
    std::vector<domain::timeline::Entry> rows_to_store;
    rows_to_store.reserve(checked.size());
    for (const auto& row : checked) {
      rows_to_store.push_back({0, row.activity_id, row.start, row.end});
    }
    // Stored oldest first whatever the file's order: the indexes on the start then grow at one
    // end, cheaper than inserts scattered over them (about 15% for 50,000 rows on PostgreSQL).
    std::sort(rows_to_store.begin(), rows_to_store.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    entries.add_many(user_id, rows_to_store, now);
    // One event for the whole import: clients reload what they show.
    publish(app, user_id,
            json::object{{"type", "entry_created"},
                         {"entry", nullptr},
                         {"merged_entry_ids", json::array{}},
                         {"imported", checked.size()}});
    // The count goes back to the caller as the 201 reply's "imported" field.
    return checked.size();
  });
  return Reply::created(json::object{{"imported", imported}});
}

// "90.50": a duration in minutes with two decimals, as the CSV export writes it.
std::string decimal_minutes(std::int64_t ms) {
  char buffer[32];
  // Example: 5,430,000 ms / 60,000 = 90.5, written "90.50".
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(ms) / 60'000.0);
  return buffer;
}

// Every entry of the user, oldest first, written out a thousand at a time as the client takes
// them. Everything is read up front in one read transaction: a client that takes the body
// slowly must not hold one of the pool's connections (with PostgreSQL's bounded pool, a few
// stalled downloads would stop every other read). The rows are kept unformatted, about 50 bytes
// an entry.
class EntryExport : public http::BodyStream {
 public:
  EntryExport(App& app, std::int64_t user_id, bool csv) : csv_(csv) {
    app.db.read([&](db::Connection& conn) {
      auto user = db::Users(conn).find(user_id);
      // A missing user row leaves areas on.
      use_areas_ = !user || user->use_areas;
      names_.emplace(conn, user_id);
      for (const auto& area : db::Areas(conn).list(user_id)) area_names_[area.id] = area.name;
      auto rows = conn.query(
          "SELECT id, activity_id, start_time, end_time FROM time_entries WHERE user_id = ? "
          "ORDER BY start_time",
          user_id);
      while (rows.next()) {
        // end_time is optional, since an entry still running has none.
        entries_.push_back({rows.int64(0), rows.int64(1), rows.int64(2), rows.optional_int64(3)});
      }
    });
  }

  std::optional<std::string> next() override {
    if (finished_) return std::nullopt;
    std::string out;
    if (!started_) {
      // The header or "[" goes with the first piece even when there are no entries, so an empty
      // export is just the header or "[]".
      out = csv_ ? "id,activity_id,activity,start_time,end_time,duration_minutes,areas\r\n" : "[";
      started_ = true;
    }
    // Example: 2,500 entries give pieces of 1,000, 1,000 and 500; the piece that reaches the end
    // also closes the JSON array.
    const std::size_t end = std::min(entries_.size(), next_ + kExportRowsPerPiece);
    for (; next_ < end; ++next_) {
      csv_ ? csv_row(entries_[next_], out) : json_row(entries_[next_], out);
      first_ = false;
    }
    if (next_ == entries_.size()) {
      finished_ = true;
      if (!csv_) out += first_ ? "]" : "\n]";
    }
    return out;
  }

 private:
  std::vector<std::pair<std::string, int>> areas(std::int64_t activity_id) const {
    std::vector<std::pair<std::string, int>> out;
    const auto* activity = names_->find(activity_id);
    // No areas when the user has them turned off, the activity is unknown, or it is a group.
    if (!use_areas_ || !activity || !activity->trackable) return out;
    for (const auto& a : activity->assignments) {
      auto it = area_names_.find(a.area_id);
      // Assignments to an area missing from area_names_ are skipped.
      if (it != area_names_.end()) out.emplace_back(it->second, a.percentage);
    }
    return out;
  }

  void json_row(const domain::timeline::Entry& e, std::string& out) const {
    json::array path;
    for (const auto& name : names_->names(e.activity_id)) path.push_back(json::string(name));
    json::array shares;
    for (const auto& [name, percentage] : areas(e.activity_id)) {
      shares.push_back(json::object{{"name", name}, {"percentage", percentage}});
    }
    json::object row{
        {"id", e.id},
        {"activity_id", e.activity_id},
        {"activity", path.empty() ? json::value("") : path.back()},
        {"activity_path", std::move(path)},
        {"areas", std::move(shares)},
        {"start_time", domain::format_instant(e.start)},
        {"end_time", e.end ? json::value(domain::format_instant(*e.end)) : json::value(nullptr)},
        {"duration_minutes",
         e.end ? json::value(std::round(static_cast<double>(*e.end - e.start) / 600.0) / 100.0)
               : json::value(nullptr)},
    };
    // Each row writes its separator first, so no comma is left before the closing bracket.
    out += first_ ? "\n" : ",\n";
    out += json::serialize(row);
  }

  void csv_row(const domain::timeline::Entry& e, std::string& out) const {
    std::string shares;
    for (const auto& [name, percentage] : areas(e.activity_id)) {
      if (!shares.empty()) shares += "; ";
      shares += name + " " + std::to_string(percentage) + "%";
    }
    // The activity column holds the full path, and the areas column reads like "Deep 60%; Admin
    // 40%", both quoted by csv_field. A running entry leaves end_time and duration empty.
    out += std::to_string(e.id) + "," + std::to_string(e.activity_id) + "," +
           util::csv_field(names_->path(e.activity_id)) + "," + domain::format_instant(e.start) +
           "," + (e.end ? domain::format_instant(*e.end) : "") + "," +
           (e.end ? decimal_minutes(*e.end - e.start) : "") + "," + util::csv_field(shares) +
           "\r\n";
  }

  bool csv_;
  bool use_areas_ = true;
  std::optional<ActivityNames> names_;
  std::map<std::int64_t, std::string> area_names_;
  std::vector<domain::timeline::Entry> entries_;
  std::size_t next_ = 0;
  bool started_ = false;
  bool first_ = true;
  bool finished_ = false;
};

Reply export_entries(App& app, RequestContext& ctx) {
  const std::string format = ctx.query("format").value_or("json");
  if (format != "json" && format != "csv") {
    throw ApiError::field("format", "Must be one of json, csv.");
  }
  const bool csv = format == "csv";
  Reply reply;
  // Building the stream reads every row before the reply starts.
  reply.stream = std::make_shared<EntryExport>(app, ctx.caller().user_id, csv);
  reply.content_type = csv ? "text/csv; charset=utf-8" : "application/json";
  reply.headers.emplace_back(
      "Content-Disposition",
      std::string("attachment; filename=\"hourloom-entries.") + (csv ? "csv" : "json") + "\"");
  return reply;
}

}  // namespace

void add_transfer_routes(http::Router& router, App& app) {
  using http::Access;
  using http::Verb;
  // The import goes on the read lane with a 32 MiB body cap and accepts CSV bodies; the export
  // keeps default options.
  http::RouteOptions import_options;
  import_options.lane = http::Lane::kRead;  // parsing runs beside the writer, not on it
  import_options.body_limit = kMaxImportBytes;
  import_options.accepts_csv = true;
  router.add(Verb::post, "/api/import/", Access::kSignedIn, with_app(app, import_entries),
             import_options);
  router.add(Verb::get, "/api/export/", Access::kSignedIn, with_app(app, export_entries));
}

}  // namespace hourloom::server::api
