/*
 * Tests the import and export of time entries, from the CSV parser and the JSON row reader up to
 * whole HTTP exchanges. The first three tests call parse_csv, rows_from_json and check_import
 * directly with literal inputs. The Transfer fixture starts a test server whose database pool
 * holds one connection, opens an HTTP client on its port and signs up an account, in that member
 * order. Its tests then drive /api/import/ and /api/export/ through the client, and one also
 * listens on a WebSocket for the live event an import sends.
 */
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <chrono>
#include <future>

#include "api/import_rows.hpp"
#include "domain/imports.hpp"
#include "domain/time.hpp"
#include "http/api_error.hpp"
#include "support/accounts.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"
#include "support/ws_client.hpp"
#include "util/csv.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;
namespace http = boost::beast::http;
using server::domain::format_instant;
using server::domain::now_ms;

// A minute in milliseconds, the unit that now_ms and format_instant use; the reader test below
// maps one second past the epoch to 1000.
constexpr std::int64_t kMinute = 60'000;

// The cases cover LF and CRLF line ends, a last line with no newline, blank lines that yield no
// row, quoted fields holding commas, doubled quotes or a newline, and empty fields, including a
// trailing one.
TEST(CsvRules, ReadsWhatSpreadsheetsWrite) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    std::string text;
    Rows rows;
  };
  const Case cases[] = {
      {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"\xEF\xBB\xBFx\n\n\ny\n", {{"x"}, {"y"}}},
      {"\"Work, deep\",\"say \"\"hi\"\"\"\n", {{"Work, deep", "say \"hi\""}}},
      {"\"two\nlines\",\n", {{"two\nlines", ""}}},
      {"a,,c\n", {{"a", "", "c"}}},
  };
  // Both the error and the rows are checked, and the case text is streamed so a failure shows
  // which input it was.
  for (const auto& c : cases) {
    auto table = server::util::parse_csv(c.text);
    EXPECT_EQ(table.error, "") << c.text;
    EXPECT_EQ(table.rows, c.rows) << c.text;
  }
  // An unclosed quote, and a quote inside an unquoted field, must each give a non-empty error.
  EXPECT_NE(server::util::parse_csv("\"open").error, "");
  EXPECT_NE(server::util::parse_csv("a\"b\n").error, "");
  // csv_field leaves plain text as it is; a comma or quote makes it wrap the field in quotes and
  // double each inner quote.
  EXPECT_EQ(server::util::csv_field("plain"), "plain");
  EXPECT_EQ(server::util::csv_field("A, \"B\""), "\"A, \"\"B\"\"\"");
}

// The JSON reader takes the entries straight from the text; it must see what a parsed document
// shows: the last of a repeated member, nothing from nested values, every kind of wrong value.
TEST(ImportRows, ReadJsonAsTheParsedDocumentShowsIt) {
  // Each row as "activity_id|activity|start|end|problems", the problems as JSON.
  auto summary = [](std::string_view body) {
    // An absent optional prints as "-", so a missing start can't be confused with a start of 0.
    std::vector<std::string> out;
    for (const auto& row : server::api::rows_from_json(body)) {
      out.push_back((row.activity_id ? std::to_string(*row.activity_id) : "-") + "|" +
                    row.activity + "|" + (row.start ? std::to_string(*row.start) : "-") + "|" +
                    (row.end ? std::to_string(*row.end) : "-") + "|" +
                    json::serialize(row.problems));
    }
    return out;
  };
  // These two instants read as 1000 and 2000 milliseconds, the numbers the expected rows show.
  const std::string when =
      R"("start_time":"1970-01-01T00:00:01Z","end_time":"1970-01-01T00:00:02Z")";
  // not_object is the whole problems object for an element that is not an object, and no_text is
  // the message list for a text member of another type.
  const std::string not_object = R"({"detail":["Each entry must be a JSON object."]})";
  const std::string no_text = R"(["Expected a text."])";
  struct Case {
    std::string body;
    std::vector<std::string> rows;
  };
  // A member name written with an escape still matches, and escaped text is compared after
  // decoding. When the last of a repeated member has the wrong type, the row keeps that problem
  // and an empty activity, even though an earlier value was good.
  const Case cases[] = {
      {" [ ] \n", {}},
      {"[{\"activity\":\"Work\"," + when + "}]", {"-|Work|1000|2000|{}"}},
      {R"([{"activ\u0069ty":"W\u00f6rk \"x\"",)" + when + "}]",
       {"-|W\xC3\xB6rk \"x\"|1000|2000|{}"}},
      // A repeated member counts as its last value.
      {"[{\"activity\":\"A\",\"activity\":\"B\"," + when + "}]", {"-|B|1000|2000|{}"}},
      {"[{\"activity\":5,\"activity\":\"B\"," + when + "}]", {"-|B|1000|2000|{}"}},
      {"[{\"activity\":\"B\",\"activity\":5," + when + "}]",
       {"-||1000|2000|{\"activity\":" + no_text + "}"}},
      // Elements that are no objects, and nothing from inside them.
      {R"([null,1,"x",[],[{"activity":"A"}],true,{"a":[{"activity":"A"}]}])",
       {"-||-|-|" + not_object, "-||-|-|" + not_object, "-||-|-|" + not_object,
        "-||-|-|" + not_object, "-||-|-|" + not_object, "-||-|-|" + not_object,
        R"(-||-|-|{"start_time":["This field is required."],"end_time":["This field is required."]})"}},
      // activity_id: a whole number that fits, else a problem.
      {"[{\"activity_id\":7," + when + "},{\"activity_id\":-3," + when +
           "},{\"activity_id\":null," + when + "}]",
       {"7||1000|2000|{}", "-3||1000|2000|{}", "-||1000|2000|{}"}},
      {"[{\"activity_id\":\"7\"," + when + "},{\"activity_id\":7.0," + when +
           "},{\"activity_id\":18446744073709551615," + when + "},{\"activity_id\":{\"id\":1}," +
           when + "}]",
       {R"(-||1000|2000|{"activity_id":["Enter a whole number."]})",
        R"(-||1000|2000|{"activity_id":["Enter a whole number."]})",
        R"(-||1000|2000|{"activity_id":["Enter a whole number."]})",
        R"(-||1000|2000|{"activity_id":["Enter a whole number."]})"}},
      // Texts of another type: one message each, and no second one about the instant.
      {R"([{"activity":{"activity":"X"},"start_time":5,"end_time":["1970-01-01T00:00:02Z"]}])",
       {"-||-|-|{\"activity\":" + no_text + ",\"start_time\":" + no_text +
        ",\"end_time\":" + no_text + "}"}},
      {R"([{"activity":true,"start_time":null,"end_time":"soon"}])",
       {"-||-|-|{\"activity\":" + no_text +
        R"(,"start_time":["This field is required."],"end_time":["Enter an ISO 8601 instant with a time zone, e.g. 2024-03-04T09:00:00.000Z."]})"}},
      // Other members are skipped, whatever they hold.
      {R"([{"note":{"activity":"X","start_time":1},"tags":[{"activity":"Y"}],"activity":"A",)" +
           when + "}]",
       {"-|A|1000|2000|{}"}},
  };
  // Each body gives one summary line per array element, in order.
  for (const auto& c : cases) {
    EXPECT_EQ(summary(c.body), c.rows) << c.body;
  }

  // These bodies refuse the whole import rather than giving rows. Broken JSON, text after the
  // array, a second array, comments, a bad byte in a string and too deep a nesting count as
  // invalid; valid JSON that is no array gets its own message.
  struct Refusal {
    std::string body, detail;
  };
  const std::string invalid = "The import is not valid JSON.";
  const std::string not_array = "The import must be a JSON array of entries.";
  const Refusal refusals[] = {
      {"", invalid},
      {"[", invalid},
      {"[{\"activity\":\"A\"}", invalid},
      {"[1,]", invalid},
      {"[] x", invalid},
      {"[][]", invalid},
      {"/* c */ []", invalid},
      {"[\"\xFF\"]", invalid},
      {"[{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}]", invalid},  // too deep
      {"{\"activity\":\"A\"}", not_array},
      {"\"[]\"", not_array},
      {"5", not_array},
  };
  // rows_from_json must throw an ApiError carrying 400 and the detail; if it returns, the case is
  // recorded as a failure.
  for (const auto& r : refusals) {
    try {
      server::api::rows_from_json(r.body);
      ADD_FAILURE() << "accepted: " << r.body;
    } catch (const server::http::ApiError& e) {
      EXPECT_EQ(e.status(), server::http::Status::bad_request) << r.body;
      EXPECT_EQ(e.body().at("detail"), json::string(r.detail)) << r.body;
    }
  }
}

TEST(ImportRules, EachRowKeepsTheTimelineSound) {
  using server::domain::ImportRow;
  using server::domain::timeline::Entry;
  // The existing timeline is 100..200, 300..400 and one entry running from 900 with no end, all
  // before now.
  const std::int64_t now = 1000;
  const std::vector<Entry> existing = {
      {1, 7, 100, 200}, {2, 7, 300, 400}, {3, 7, 900, std::nullopt}};
  struct Case {
    ImportRow row;
    std::string problem;  // empty: accepted
  };
  const Case cases[] = {
      {{1, 7, 200, 300}, ""},  // touches both neighbours
      {{1, 7, 150, 250}, "This entry overlaps an existing entry."},
      {{1, 7, 50, 500}, "This entry overlaps an existing entry."},
      {{1, 7, 500, 950}, "This entry overlaps an existing entry."},  // the running one
      {{1, 7, 500, 500}, "The end must be after the start."},
      {{1, 7, 500, 1001}, "The end cannot be in the future."},
  };
  for (const auto& c : cases) {
    auto problems = server::domain::check_import({c.row}, existing, now);
    // Only the first problem's message is compared, and an accepted row must give none.
    EXPECT_EQ(problems.empty() ? "" : problems[0].message, c.problem)
        << c.row.start << ".." << c.row.end;
  }
  // Rows are checked against each other too, in any order.
  auto problems = server::domain::check_import(
      {{1, 7, 600, 700}, {2, 7, 500, 650}, {3, 7, 700, 800}}, existing, now);
  // Rows are numbered from 1. Here the one problem lands on row 1 (600..700) and names row 2
  // (500..650), which starts before it; row 3 (700..800) only touches row 1.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].row, 1u);
  EXPECT_EQ(problems[0].message, "This entry overlaps the entry of row 2.");
}

// Each test gets its own server and account, built when the fixture is.
class Transfer : public ::testing::Test {
 protected:
  // One pooled reader (PostgreSQL keeps to the pool's size; SQLite opens readers as needed), so
  // that whatever holds a connection beyond its request stops the next read.
  TestServer server{[] {
    server::Config config;
    config.database_pool = 1;
    return config;
  }()};
  // The client depends on server.port(), and account on client, so these members must stay
  // declared in this order.
  HttpClient client{server.port()};
  Account account = sign_up(client);

  // Creates an activity for the fixture's account, under parent when given, and returns the new
  // id; anything but 201 fails the test.
  std::int64_t activity(const std::string& name, std::optional<std::int64_t> parent = {}) {
    json::object body{{"name", name}};
    if (parent) body["parent_id"] = *parent;
    auto r = client.post("/api/activities/", body, account.access);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json.at("id").as_int64();
  }

  // Sends the body as given with the chosen Content-Type, so a test can post CSV, JSON or a
  // refused type.
  HttpResult import(const std::string& body, const std::string& type) {
    return client.send(http::verb::post, "/api/import/", body,
                       {{"Authorization", "Bearer " + account.access}, {"Content-Type", type}});
  }

  // The account's stored entries, used to count what an import kept.
  json::array entries() {
    return client.get("/api/time-tracking/entries/", account.access).json.as_array();
  }

  // An import body of `rows` back-to-back entries from `first`, over three activities, each a
  // few seconds longer than a minute.
  static std::string many_rows(const std::int64_t (&ids)[3], int rows, std::int64_t first) {
    std::string body = "[";
    for (int i = 0; i < rows; ++i) {
      // Starts lie two minutes apart and each entry lasts a minute plus i % 7 seconds, so none
      // overlaps. Row 6 starts at first + 12 minutes and ends 66 seconds later.
      const std::int64_t start = first + i * 2 * kMinute;
      body += std::string(i ? "," : "") + "{\"activity_id\":" + std::to_string(ids[i % 3]) +
              ",\"start_time\":\"" + format_instant(start) + "\",\"end_time\":\"" +
              format_instant(start + kMinute + i % 7 * 1000) + "\"}";
    }
    return body + "]";
  }
};

TEST_F(Transfer, ImportsJsonAndCsvAndExportsThemBack) {
  auto work = activity("Work");
  auto coding = activity("Coding", work);
  // By its path "Work / Coding" the first row still names one activity.
  activity("Coding");  // a second "Coding" at the top: by name alone it is ambiguous
  // Starting 100 minutes back keeps every entry below, the last ending at t + 60 minutes, in the
  // past.
  const std::int64_t t = now_ms() - 100 * kMinute;
  // The socket is opened before the import so that the import's event reaches it.
  WsClient live(server.port(), account.access);
  ASSERT_TRUE(live.open());

  json::array rows{
      json::object{{"activity", "Work / Coding"},
                   {"start_time", format_instant(t)},
                   {"end_time", format_instant(t + 30 * kMinute)}},
      json::object{{"activity_id", work},
                   {"start_time", format_instant(t + 30 * kMinute)},
                   {"end_time", format_instant(t + 45 * kMinute)}},
  };
  auto r = import(json::serialize(rows), "application/json");
  ASSERT_EQ(r.status, 201) << r.body;
  EXPECT_EQ(r.json.at("imported"), 2);
  // The next entry_created event carries the count of the whole import.
  EXPECT_EQ(live.next_of("entry_created")->at("imported"), 2);

  // The columns come in another order than the export's, with an extra note column, and both
  // quoted fields hold a comma or a space.
  const std::string csv = "start_time,end_time,activity,note\n" + format_instant(t + 50 * kMinute) +
                          "," + format_instant(t + 60 * kMinute) +
                          ",\"Work / Coding\",\"a, note\"\n";
  r = import(csv, "text/csv");
  ASSERT_EQ(r.status, 201) << r.body;
  EXPECT_EQ(entries().size(), 3u);

  auto exported = client.get("/api/export/?format=json", account.access);
  ASSERT_EQ(exported.status, 200) << exported.body;
  // The export is streamed in chunks, not sent with one length.
  EXPECT_EQ(exported.header("transfer-encoding"), "chunked");
  const auto& list = exported.json.as_array();
  ASSERT_EQ(list.size(), 3u);
  // Here the list comes in start order, so the first item is the entry at t.
  EXPECT_EQ(list[0].at("activity_id"), coding);
  EXPECT_EQ(list[0].at("activity_path"), (json::array{"Work", "Coding"}));
  EXPECT_EQ(list[0].at("duration_minutes").to_number<double>(), 30.0);
  EXPECT_EQ(list[1].at("activity"), "Work");

  auto as_csv = client.get("/api/export/?format=csv", account.access);
  ASSERT_EQ(as_csv.status, 200);
  EXPECT_EQ(as_csv.header("content-type"), "text/csv; charset=utf-8");
  // Export lines end in CRLF, so the header row runs up to the first carriage return.
  EXPECT_EQ(as_csv.body.substr(0, as_csv.body.find('\r')),
            "id,activity_id,activity,start_time,end_time,duration_minutes,areas");
  // The activity column holds the path joined by " / ".
  EXPECT_NE(as_csv.body.find(",Work / Coding," + format_instant(t) + ","), std::string::npos)
      << as_csv.body;

  // The export reads back into another account by activity path.
  Account other = sign_up(client);
  // The other account needs its own Work and Coding before the import, since the rows are matched
  // by path there.
  auto other_work = client.post("/api/activities/", json::object{{"name", "Work"}}, other.access)
                        .json.at("id")
                        .as_int64();
  client.post("/api/activities/", json::object{{"name", "Coding"}, {"parent_id", other_work}},
              other.access);
  auto again =
      client.send(http::verb::post, "/api/import/", as_csv.body,
                  {{"Authorization", "Bearer " + other.access}, {"Content-Type", "text/csv"}});
  EXPECT_EQ(again.status, 201) << again.body;
  EXPECT_EQ(again.json.at("imported"), 3);
}

TEST_F(Transfer, LargeImportsAreStoredRowForRow) {
  // Rows go to the database many per statement: enough rows for several of those, and an odd
  // rest, each stored exactly as sent.
  const std::int64_t ids[] = {activity("A"), activity("B"), activity("C")};
  constexpr int kRows = 10'201;
  // The last row starts at first + 10,200 × 2 minutes, that is 62 minutes before now, and ends
  // about a minute later, still in the past.
  const std::int64_t first = now_ms() - 60 * kMinute - kRows * 2 * kMinute;
  auto r = import(many_rows(ids, kRows, first), "application/json");
  ASSERT_EQ(r.status, 201) << r.body.substr(0, 300);
  EXPECT_EQ(r.json.at("imported"), kRows);

  auto exported = client.get("/api/export/?format=json", account.access);
  ASSERT_EQ(exported.status, 200);
  const auto& list = exported.json.as_array();
  ASSERT_EQ(list.size(), static_cast<std::size_t>(kRows));
  // ASSERT stops at the first wrong row instead of reporting thousands of them.
  for (int i = 0; i < kRows; ++i) {
    const std::int64_t start = first + i * 2 * kMinute;
    const auto& row = list[static_cast<std::size_t>(i)];
    ASSERT_EQ(row.at("activity_id"), ids[i % 3]) << i;
    ASSERT_EQ(row.at("start_time"), json::string(format_instant(start))) << i;
    ASSERT_EQ(row.at("end_time"), json::string(format_instant(start + kMinute + i % 7 * 1000)))
        << i;
  }
}

TEST_F(Transfer, AStalledDownloadHoldsBackNoOtherRead) {
  // Long names, written twice in every row: the export is over ten megabytes, far beyond what
  // the sockets between the two can buffer.
  auto parent = activity(std::string(100, 'P'));
  const std::int64_t ids[] = {activity(std::string(100, 'A'), parent),
                              activity(std::string(100, 'B'), parent),
                              activity(std::string(100, 'C'), parent)};
  // With names of 100 characters, 20,000 rows make the export large enough to fill every buffer on
  // the way.
  constexpr int kRows = 20'000;
  ASSERT_EQ(import(many_rows(ids, kRows, now_ms() - 60 * kMinute - kRows * 2 * kMinute),
                   "application/json")
                .status,
            201);

  // A download whose reader takes nothing after the first bytes: with a small receive buffer
  // the server's writes stop at once.
  namespace asio = boost::asio;
  asio::io_context io;
  asio::ip::tcp::socket stalled(io);
  stalled.open(asio::ip::tcp::v4());
  // The small receive buffer is set before connecting, so it bounds what the socket takes in from
  // the start.
  stalled.set_option(asio::socket_base::receive_buffer_size(4096));
  stalled.connect({asio::ip::make_address("127.0.0.1"), server.port()});
  asio::write(stalled, asio::buffer("GET /api/export/?format=json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Authorization: Bearer " +
                                    account.access + "\r\n\r\n"));
  char head[64];
  // Reading the first bytes shows that the server has begun the export before the second request
  // goes out.
  ASSERT_GT(stalled.read_some(asio::buffer(head)), 0u);

  // Runs on its own thread so that a blocked read can't hang the test; with a pool of one
  // connection it waits if the download still holds it.
  auto other = std::async(std::launch::async, [&] {
    HttpClient reader(server.port());
    return reader.get("/api/areas/", account.access).status;
  });
  // Twenty seconds is the limit for the read; a read still blocked after that counts as held back.
  const bool answered = other.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  stalled.close();  // lets a held connection go, so the reader ends either way
  EXPECT_TRUE(answered) << "a read waited for the stalled download";
  // get() is called only after the close, so it returns even when the read had been blocked.
  EXPECT_EQ(other.get(), 200);
}

TEST_F(Transfer, AnyBadRowRefusesTheWholeImportAndSaysWhere) {
  activity("Work");
  const std::int64_t t = now_ms() - 100 * kMinute;
  auto row = [&](const std::string& activity, std::int64_t from, std::int64_t to) {
    return json::object{{"activity", activity},
                        {"start_time", format_instant(from)},
                        {"end_time", format_instant(to)}};
  };
  // The six rows give five problems; only the first row is fine.
  json::array rows{
      row("Work", t, t + 10 * kMinute),                               // fine
      row("Gardening", t + 10 * kMinute, t + 20 * kMinute),           // unknown
      row("Work", t + 20 * kMinute, t + 15 * kMinute),                // backwards
      row("Work", t + 5 * kMinute, t + 8 * kMinute),                  // overlaps row 1
      row("Work", now_ms() + 60 * kMinute, now_ms() + 90 * kMinute),  // future
      json::object{{"activity", "Work"}, {"start_time", "yesterday"}, {"end_time", nullptr}},
  };
  auto r = import(json::serialize(rows), "application/json");
  ASSERT_EQ(r.status, 400) << r.body;
  // error_count counts rows with problems, not single messages.
  EXPECT_EQ(r.json.at("error_count"), 5);
  const auto& problems = r.json.at("rows").as_array();
  ASSERT_EQ(problems.size(), 5u);
  // Rows are numbered from 1, so the unknown activity in the second row is row 2.
  EXPECT_EQ(problems[0].at("row"), 2);
  EXPECT_EQ(problems[0].at("errors").at("activity").at(0), "No activity is named \"Gardening\".");
  EXPECT_EQ(problems[1].at("errors").at("end_time").at(0), "The end must be after the start.");
  // An overlap is reported under "detail", not under a field, and names the row it meets.
  EXPECT_EQ(problems[2].at("errors").at("detail").at(0), "This entry overlaps the entry of row 1.");
  EXPECT_EQ(problems[3].at("errors").at("end_time").at(0), "The end cannot be in the future.");
  // The last row fails in both instants at once, an unreadable start and a null end.
  EXPECT_TRUE(problems[4].at("errors").as_object().contains("start_time"));
  EXPECT_TRUE(problems[4].at("errors").as_object().contains("end_time"));
  EXPECT_TRUE(entries().empty());  // all or nothing

  // Importing the same file twice: every row overlaps what the first import stored.
  json::array once{row("Work", t, t + 10 * kMinute)};
  EXPECT_EQ(import(json::serialize(once), "application/json").status, 201);
  // The same row sent again overlaps the entry the first import stored.
  auto twice = import(json::serialize(once), "application/json");
  EXPECT_EQ(twice.status, 400);
  EXPECT_EQ(twice.json.at("rows").at(0).at("errors").at("detail").at(0),
            "This entry overlaps an existing entry.");

  struct Refusal {
    std::string body, type;
    int status;
  };
  // A non-array body, an empty array, a CSV without an end_time column, and a Content-Type that is
  // neither JSON nor CSV, the last giving 415.
  const Refusal refusals[] = {
      {"{\"not\": \"a list\"}", "application/json", 400},
      {"[]", "application/json", 400},
      {"activity,start_time\nWork,x\n", "text/csv", 400},  // no end_time column
      {"start_time,end_time,activity\n", "text/plain", 415},
  };
  for (const auto& c : refusals) {
    auto refused = import(c.body, c.type);
    EXPECT_EQ(refused.status, c.status) << c.body.substr(0, 40) << ": " << refused.body;
    // Every refusal explains itself in a detail message.
    EXPECT_FALSE(refused.first_error("detail").empty()) << refused.body;
  }
  // An unknown export format is refused with 400.
  EXPECT_EQ(client.get("/api/export/?format=xml", account.access).status, 400);
  // Past the size cap the body is not even read.
  auto too_large = raw_exchange(
      server.port(),
      "POST /api/import/ HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Authorization: Bearer " +
          account.access + "\r\nContent-Type: text/csv\r\nContent-Length: 40000000\r\n\r\n");
  // rfind with position 0 checks that the reply starts with the 413 status line.
  EXPECT_EQ(too_large.rfind("HTTP/1.1 413", 0), 0u) << too_large;
}

}  // namespace
}  // namespace hourloom::test
