/*
 * Exercises the catalogue HTTP API end to end: areas and activities through create, read, update
 * and delete, their validation messages, dense sibling ordering and reorder repairs, refused and
 * forced deletes, tile positions, and isolation between users. Each test gets a fresh fixture with
 * its own TestServer, an HttpClient bound to its port and a newly signed-up account. The helpers
 * create records through POST and flatten the server's lists into "name:order" strings so that
 * ordering can be compared as plain vectors. add_entry writes time entries straight into the
 * database through SQL, because the counts and totals under test depend on entries that the
 * catalogue endpoints never create.
 */
#include <gtest/gtest.h>

#include "support/accounts.hpp"
#include "support/database_access.hpp"
#include "support/http_client.hpp"
#include "support/test_server.hpp"

namespace hourloom::test {
namespace {
namespace json = boost::json;

class CatalogueApi : public ::testing::Test {
 protected:
  // Declaration order matters here: members are initialised top to bottom, so the server must
  // exist before the client takes its port, and the client must exist before sign_up uses it.
  TestServer server;
  HttpClient client{server.port()};
  Account account = sign_up(client);

  // An empty token selects the fixture account's access token. The colour is always "#112233", and
  // EXPECT_EQ lets the test carry on after a failed create instead of stopping it.
  std::int64_t create_area(const std::string& name, const std::string& token = "") {
    auto r = client.post("/api/areas/", json::object{{"name", name}, {"color", "#112233"}},
                         token.empty() ? account.access : token);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.json.at("id").as_int64();
  }

  // Returns 0 when the create is not answered with 201, so a failed setup step shows up as a test
  // failure rather than as a throw from reading a missing id.
  std::int64_t create_activity(json::object body, const std::string& token = "") {
    auto r = client.post("/api/activities/", body, token.empty() ? account.access : token);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.status == 201 ? r.json.at("id").as_int64() : 0;
  }

  // Builds the smallest valid activity body. A top-level activity sends parent_id as an explicit
  // JSON null instead of leaving the key out.
  std::int64_t create_activity(const std::string& name,
                               std::optional<std::int64_t> parent = std::nullopt) {
    json::object body{{"name", name}};
    // Both branches are wrapped in json::value so that the conditional has a single type.
    body["parent_id"] = parent ? json::value(*parent) : json::value(nullptr);
    return create_activity(body);
  }

  // Returns the account's activities in the order the server lists them, which tree() relies on.
  json::array activities() {
    return client.get("/api/activities/", account.access).json.as_array();
  }

  // "name:order" for each activity in list order, with the parent's name as a prefix.
  std::vector<std::string> tree() {
    // The first pass maps every id to its name, so a row can show its parent's name even when the
    // parent is listed after it. Only the immediate parent appears: Deep under Code under Work
    // renders as "Code/Deep:0". An unknown parent id would add an empty name to the map.
    std::map<std::int64_t, std::string> names;
    auto list = activities();
    for (const auto& a : list)
      names[a.at("id").as_int64()] = json::value_to<std::string>(a.at("name"));
    std::vector<std::string> out;
    for (const auto& a : list) {
      std::string prefix =
          a.at("parent_id").is_null() ? "" : names[a.at("parent_id").as_int64()] + "/";
      out.push_back(prefix + names[a.at("id").as_int64()] + ":" +
                    std::to_string(a.at("order").as_int64()));
    }
    return out;
  }

  // Area counterpart of tree(): each area becomes "name:order" in the order the server lists them.
  std::vector<std::string> area_names() {
    std::vector<std::string> out;
    auto areas = client.get("/api/areas/", account.access);
    for (const auto& a : areas.json.as_array()) {
      out.push_back(json::value_to<std::string>(a.at("name")) + ":" +
                    std::to_string(a.at("order").as_int64()));
    }
    return out;
  }

  // Inserts a time entry directly so that delete refusals and today's totals can be tested. Times
  // are epoch milliseconds, and created_at and updated_at are set to 0. Every value is an integer,
  // so the SQL text needs no quoting.
  void add_entry(std::int64_t activity_id, std::int64_t start_ms, std::int64_t end_ms) {
    sql(server.database(),
        "INSERT INTO time_entries (user_id, activity_id, start_time, end_time, "
        "created_at, updated_at) VALUES (" +
            std::to_string(account.user_id) + ", " + std::to_string(activity_id) + ", " +
            std::to_string(start_ms) + ", " + std::to_string(end_ms) + ", 0, 0)");
  }
};

using Strings = std::vector<std::string>;

// Surrounding spaces are trimmed from the name, and an omitted colour is stored as null.
TEST_F(CatalogueApi, AreasCrudAndValidation) {
  auto created = client.post("/api/areas/", json::object{{"name", "  Health  "}}, account.access);
  ASSERT_EQ(created.status, 201) << created.body;
  EXPECT_EQ(created.json.at("name"), "Health");
  EXPECT_EQ(created.json.at("color"), nullptr);
  auto id = std::to_string(created.json.at("id").as_int64());

  struct Case {
    json::object body;
    const char* field;
    const char* message;
  };
  // Each case sends one invalid body and checks the first error listed under the named field. The
  // name limit is 100 characters: 101 is rejected here and exactly 100 is accepted just after the
  // loop.
  const Case cases[] = {
      {{{"color", "#123456"}}, "name", "This field is required."},
      {{{"name", "   "}}, "name", "This field may not be blank."},
      {{{"name", std::string(101, 'x')}},
       "name",
       "Ensure this field has no more than 100 characters."},
      {{{"name", 5}}, "name", "Not a valid string."},
      {{{"name", "Ok"}, {"color", "red"}},
       "color",
       "Enter a colour as # followed by six hexadecimal digits."},
  };
  for (const auto& c : cases) {
    auto r = client.post("/api/areas/", c.body, account.access);
    EXPECT_EQ(r.status, 400) << json::serialize(c.body);
    EXPECT_EQ(r.first_error(c.field), c.message) << r.body;
  }
  EXPECT_EQ(
      client.post("/api/areas/", json::object{{"name", std::string(100, 'x')}}, account.access)
          .status,
      201);

  // PATCH is partial: changing only the colour leaves the name as it was, and an explicit null
  // clears the colour.
  auto patched =
      client.patch("/api/areas/" + id + "/", json::object{{"color", "#ABCDEF"}}, account.access);
  EXPECT_EQ(patched.json.at("name"), "Health");
  EXPECT_EQ(patched.json.at("color"), "#ABCDEF");
  patched = client.patch("/api/areas/" + id + "/",
                         json::object{{"color", nullptr}, {"name", "Body"}}, account.access);
  EXPECT_EQ(patched.json.at("color"), nullptr);
  EXPECT_EQ(client.get("/api/areas/" + id + "/", account.access).json.at("name"), "Body");
  // An empty name is rejected on update as well as on create.
  EXPECT_EQ(
      client.patch("/api/areas/" + id + "/", json::object{{"name", ""}}, account.access).status,
      400);
  // After a 204 delete, the same id reads as 404.
  EXPECT_EQ(client.del("/api/areas/" + id + "/", account.access).status, 204);
  EXPECT_EQ(client.get("/api/areas/" + id + "/", account.access).status, 404);
}

// Areas A to D get orders 0 to 3. The list is fetched only once, so id_of(i) keeps naming A, B, C
// and D by their first positions even after the order changes. Moving A to 2 gives B, C, A, D;
// rebalanced is false because the orders were already dense, and the response carries all four
// areas.
TEST_F(CatalogueApi, AreaOrderStaysDenseAndReorderReportsRepairs) {
  for (auto name : {"A", "B", "C", "D"}) create_area(name);
  auto list = client.get("/api/areas/", account.access).json.as_array();
  auto id_of = [&](std::size_t i) { return list[i].at("id").as_int64(); };

  auto moved = client.post("/api/areas/reorder/",
                           json::object{{"area_id", id_of(0)}, {"new_order", 2}}, account.access);
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_EQ(moved.json.at("rebalanced"), false);
  EXPECT_EQ(moved.json.at("areas").as_array().size(), 4u);
  EXPECT_EQ(area_names(), (Strings{"B:0", "C:1", "A:2", "D:3"}));

  // Deleting C closes the gap it leaves: A moves from 2 to 1 and D from 3 to 2.
  client.del("/api/areas/" + std::to_string(id_of(2)) + "/", account.access);  // C
  EXPECT_EQ(area_names(), (Strings{"B:0", "A:1", "D:2"}));

  // Older data with gaps and ties is repaired by the next reorder, which says so.
  sql(server.database(), "UPDATE areas SET sort_order = sort_order * 10");
  moved = client.post("/api/areas/reorder/", json::object{{"area_id", id_of(3)}, {"new_order", 0}},
                      account.access);
  EXPECT_EQ(moved.json.at("rebalanced"), true);
  EXPECT_EQ(area_names(), (Strings{"D:0", "B:1", "A:2"}));
  moved = client.post("/api/areas/reorder/", json::object{{"area_id", id_of(3)}, {"new_order", 99}},
                      account.access);
  EXPECT_EQ(moved.json.at("rebalanced"), false);
  EXPECT_EQ(area_names(), (Strings{"B:0", "A:1", "D:2"}));
}

// Walk meeting splits 40/30/30 over Work, Health and Fun; Desk is 100% Work. A plain delete of
// Work is refused with 409 and a count of the activities that use it. A forced delete spreads the
// remaining 30/30 to 50/50, leaves Desk with no assignments, and renumbers the remaining areas.
TEST_F(CatalogueApi, AreaDeleteRefusedWhileUsedAndForcedDeleteRespreads) {
  auto work = create_area("Work"), health = create_area("Health"), fun = create_area("Fun");
  auto split = create_activity(json::object{
      {"name", "Walk meeting"},
      {"assignments", json::array{json::object{{"area_id", work}, {"percentage", 40}},
                                  json::object{{"area_id", health}, {"percentage", 30}},
                                  json::object{{"area_id", fun}, {"percentage", 30}}}}});
  auto only = create_activity(json::object{
      {"name", "Desk"},
      {"assignments", json::array{json::object{{"area_id", work}, {"percentage", 100}}}}});

  auto refused = client.del("/api/areas/" + std::to_string(work) + "/", account.access);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.first_error("detail"), "This area is used by 2 activities.");

  ASSERT_EQ(
      client.del("/api/areas/" + std::to_string(work) + "/?force=true", account.access).status,
      204);
  auto after = client.get("/api/activities/" + std::to_string(split) + "/", account.access);
  EXPECT_EQ(json::serialize(after.json.at("assignments")),
            json::serialize(json::array{json::object{{"area_id", health}, {"percentage", 50}},
                                        json::object{{"area_id", fun}, {"percentage", 50}}}));
  EXPECT_EQ(client.get("/api/activities/" + std::to_string(only) + "/", account.access)
                .json.at("assignments")
                .as_array()
                .size(),
            0u);
  EXPECT_EQ(area_names(), (Strings{"Health:0", "Fun:1"}));
}

// body() starts from a valid {"name": "Thing"} and overrides or adds the given keys, so each case
// changes exactly one thing. share() takes json::value so that fractional or unknown ids and
// percentages can be passed.
TEST_F(CatalogueApi, ActivityFieldValidation) {
  auto area = create_area("Work");
  auto parent = create_activity("Parent");
  auto body = [](json::object changes) {
    json::object b{{"name", "Thing"}};
    for (auto& [k, v] : changes) b[k] = v;
    return b;
  };
  auto share = [](json::value area_id, json::value pct) {
    return json::object{{"area_id", area_id}, {"percentage", pct}};
  };
  struct Case {
    json::object body;
    const char* field;
    std::string message;
  };
  const Case cases[] = {
      {{{"icon", "x"}}, "name", "This field is required."},
      {body({{"name", " "}}), "name", "This field may not be blank."},
      {body({{"icon", std::string(65, 'i')}}), "icon",
       "Ensure this field has no more than 64 characters."},
      {body({{"icon_color", "#12345"}}), "icon_color",
       "Enter a colour as # followed by six hexadecimal digits."},
      {body({{"parent_id", 999999}}), "parent_id", "Parent activity not found."},
      {body({{"parent_id", "1"}}), "parent_id", "A valid integer is required."},
      {body({{"trackable", "no"}}), "trackable", "Must be a valid boolean."},
      {body({{"assignments", "all"}}), "assignments", "Expected a list of area assignments."},
      {body({{"assignments", json::array{share(area, 60)}}}), "assignments",
       "Total percentage must equal 100% (current: 60%)"},
      {body({{"assignments", json::array{share(area, 50), share(area, 50)}}}), "assignments",
       "Cannot assign the same area multiple times"},
      {body({{"assignments", json::array{share(area, 101)}}}), "assignments",
       "Each percentage must be between 1 and 100"},
      {body({{"assignments", json::array{share(999999, 100)}}}), "assignments",
       "Area 999999 does not exist."},
      {body({{"assignments", json::array{share(area, 99.5)}}}), "assignments",
       "Each assignment needs a whole-number area_id and percentage."},
      {body({{"goal",
              json::object{
                  {"goalType", "minimum"}, {"periodType", "daily"}, {"targetMinutes", 2000}}}}),
       "goal", "Target duration cannot exceed 24 hours"},
      {body({{"goal", json::object{{"goalType", "minimum"}, {"periodType", "weekly"}}}}), "goal",
       "Weekly schedule requires at least one day with a goal"},
  };
  // Every invalid body must be answered with 400 and the expected first message for its field.
  for (const auto& c : cases) {
    auto r = client.post("/api/activities/", c.body, account.access);
    EXPECT_EQ(r.status, 400) << json::serialize(c.body);
    EXPECT_EQ(r.first_error(c.field), c.message) << r.body;
  }
  // Only the setup's Parent exists afterwards, so none of the rejected requests left an activity
  // behind.
  EXPECT_EQ(tree(), (Strings{"Parent:0"}));

  // The full valid body checks that the name is trimmed, the parent is linked, a goal without a
  // custom schedule reads back with customSchedule null, and a new activity reports zero tracked
  // time today.
  auto full = client.post("/api/activities/",
                          body({{"name", "  Tennis "},
                                {"icon", "🎾"},
                                {"icon_color", nullptr},
                                {"parent_id", parent},
                                {"trackable", true},
                                {"assignments", json::array{share(area, 100)}},
                                {"goal", json::object{{"goalType", "exact"},
                                                      {"periodType", "workday"},
                                                      {"targetMinutes", 45}}}}),
                          account.access);
  ASSERT_EQ(full.status, 201) << full.body;
  const auto& a = full.json.as_object();
  EXPECT_EQ(a.at("name"), "Tennis");
  EXPECT_EQ(a.at("icon"), "🎾");
  EXPECT_EQ(a.at("parent_id"), parent);
  EXPECT_EQ(a.at("goal").at("targetMinutes"), 45);
  EXPECT_EQ(a.at("goal").at("customSchedule"), nullptr);
  EXPECT_EQ(json::serialize(a.at("todayTrackedTime")), R"({"hours":0,"minutes":0,"seconds":0})");
}

// Assignments are hidden from reads while the profile has use_areas off, but they are stored,
// because they come back once it is on again. Making the activity untrackable hides them as well.
// A PATCH that sets trackable back to true together with an empty list clears them.
TEST_F(CatalogueApi, AssignmentsHiddenWhenNotTrackableOrAreasOff) {
  auto area = create_area("Work");
  auto split = json::array{json::object{{"area_id", area}, {"percentage", 100}}};
  auto id = std::to_string(create_activity(json::object{{"name", "Job"}, {"assignments", split}}));
  auto read = [&] {
    return client.get("/api/activities/" + id + "/", account.access).json.at("assignments");
  };
  EXPECT_EQ(read().as_array().size(), 1u);

  client.patch("/api/auth/profile/", json::object{{"use_areas", false}}, account.access);
  EXPECT_EQ(read().as_array().size(), 0u);
  client.patch("/api/auth/profile/", json::object{{"use_areas", true}}, account.access);
  EXPECT_EQ(read().as_array().size(), 1u);  // kept while hidden

  client.patch("/api/activities/" + id + "/", json::object{{"trackable", false}}, account.access);
  EXPECT_EQ(read().as_array().size(), 0u);
  auto cleared = client.patch("/api/activities/" + id + "/",
                              json::object{{"trackable", true}, {"assignments", json::array{}}},
                              account.access);
  EXPECT_EQ(cleared.json.at("assignments").as_array().size(), 0u);
}

// Orders count within each sibling list. Work 0 and Sport 1 are at the top level, Code 0 and Mail
// 1 under Work, Deep 0 under Code, and Run 0 under Sport.
TEST_F(CatalogueApi, TreeOrderReparentingAndCycles) {
  auto work = create_activity("Work");
  auto sport = create_activity("Sport");
  auto code = create_activity("Code", work);
  auto mail = create_activity("Mail", work);
  auto run = create_activity("Run", sport);
  auto deep = create_activity("Deep", code);
  EXPECT_EQ(tree(), (Strings{"Work:0", "Work/Code:0", "Code/Deep:0", "Work/Mail:1", "Sport:1",
                             "Sport/Run:0"}));

  // Moving into its own subtree is refused, on update and on reorder alike.
  for (auto target : {work, code, deep}) {
    // The targets are Work itself, its child and its grandchild; each one must be refused with the
    // same message on parent_id.
    auto r = client.patch("/api/activities/" + std::to_string(work) + "/",
                          json::object{{"parent_id", target}}, account.access);
    EXPECT_EQ(r.status, 400) << target;
    EXPECT_EQ(r.first_error("parent_id"),
              "An activity cannot be moved under itself or one of its own activities.");
  }
  auto cyclic =
      client.post("/api/activities/reorder/",
                  json::object{{"activity_id", work}, {"new_parent_id", deep}, {"new_order", 0}},
                  account.access);
  // The reorder endpoint reports the same refusal on its own field, new_parent_id.
  EXPECT_EQ(cyclic.status, 400);
  EXPECT_FALSE(cyclic.first_error("new_parent_id").empty()) << cyclic.body;

  // A parent change by update appends to the new siblings and closes the gap behind.
  auto moved = client.patch("/api/activities/" + std::to_string(code) + "/",
                            json::object{{"parent_id", sport}}, account.access);
  // Code joins Sport after Run at order 1, Mail closes up from 1 to 0, and Deep keeps following
  // Code.
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_EQ(tree(), (Strings{"Work:0", "Work/Mail:0", "Sport:1", "Sport/Run:0", "Sport/Code:1",
                             "Code/Deep:0"}));

  // Promotion to the top level.
  client.patch("/api/activities/" + std::to_string(run) + "/", json::object{{"parent_id", nullptr}},
               account.access);
  // Run becomes the third top-level activity at 2, and Code, now alone under Sport, is renumbered
  // from 1 to 0.
  EXPECT_EQ(tree(),
            (Strings{"Work:0", "Work/Mail:0", "Sport:1", "Sport/Code:0", "Code/Deep:0", "Run:2"}));
  (void)mail;
}

// A, B and C are at the top level with A1 and A2 under A. The reorder helper expects 200 on every
// call.
TEST_F(CatalogueApi, ActivityReorderRenumbersBothListsAndReportsRepairs) {
  auto a = create_activity("A"), b = create_activity("B"), c = create_activity("C");
  auto a1 = create_activity("A1", a), a2 = create_activity("A2", a);

  auto reorder = [&](std::int64_t id, json::value parent, std::int64_t order) {
    auto r = client.post(
        "/api/activities/reorder/",
        json::object{{"activity_id", id}, {"new_parent_id", parent}, {"new_order", order}},
        account.access);
    EXPECT_EQ(r.status, 200) << r.body;
    return r;
  };
  // Moving C to 0 shifts A and B down to 1 and 2. The response returns all five activities, not
  // only the moved list.
  auto r = reorder(c, nullptr, 0);
  EXPECT_EQ(r.json.at("rebalanced"), false);
  EXPECT_EQ(r.json.at("activities").as_array().size(), 5u);
  EXPECT_EQ(tree(), (Strings{"C:0", "A:1", "A/A1:0", "A/A2:1", "B:2"}));

  // Moving across lists renumbers both lists: A2 closes up to 0 under A, and A1 opens B's child
  // list.
  reorder(a1, b, 0);  // across lists
  EXPECT_EQ(tree(), (Strings{"C:0", "A:1", "A/A2:0", "B:2", "B/A1:0"}));
  reorder(a2, b, 0);
  EXPECT_EQ(tree(), (Strings{"C:0", "A:1", "B:2", "B/A2:0", "B/A1:1"}));

  // Setting every top-level activity to 7 creates a full tie. The tie is broken by id, which gives
  // A, B, C; B is taken out and inserted at 1, so the result is A:0, B:1, C:2. Repeating the same
  // move finds the list already dense and reports no repair.
  sql(server.database(), "UPDATE activities SET sort_order = 7 WHERE parent_id IS NULL");
  r = reorder(b, nullptr, 1);
  EXPECT_EQ(r.json.at("rebalanced"), true);
  // Ties resolve by age (id), so the repaired list is A, C with B put second.
  EXPECT_EQ(tree(), (Strings{"A:0", "B:1", "B/A2:0", "B/A1:1", "C:2"}));
  EXPECT_EQ(reorder(b, nullptr, 1).json.at("rebalanced"), false);

  auto missing = client.post(
      "/api/activities/reorder/",
      json::object{{"activity_id", 999999}, {"new_parent_id", nullptr}, {"new_order", 0}},
      account.access);
  // An unknown activity id is answered with 404.
  EXPECT_EQ(missing.status, 404);
  // new_parent_id must be present even for the top level: an explicit null is accepted, but a
  // missing key fails as a required field.
  auto incomplete = client.post("/api/activities/reorder/",
                                json::object{{"activity_id", a}, {"new_order", 0}}, account.access);
  EXPECT_EQ(incomplete.first_error("new_parent_id"), "This field is required.");
}

// Work has two entries and Code has one, so the refusals count only the entries of the activity
// being deleted. Tiles are saved for Work and Sport, so the forced delete can be checked to remove
// Work's tile.
TEST_F(CatalogueApi, DeleteRefusedWithEntriesPromotesChildrenAndDropsTile) {
  auto work = create_activity("Work"), sport = create_activity("Sport");
  auto code = create_activity("Code", work), mail = create_activity("Mail", work);
  auto inner = create_activity("Inner", code);
  add_entry(work, 1'000'000, 2'000'000);
  add_entry(work, 3'000'000, 4'000'000);
  add_entry(code, 5'000'000, 6'000'000);
  client.post(
      "/api/tile-positions/save/",
      json::object{
          {"positions", json::array{json::object{{"activityId", work}, {"col", 0}, {"row", 0}},
                                    json::object{{"activityId", sport}, {"col", 1}, {"row", 0}}}}},
      account.access);

  // The 409 body carries both the count as time_entry_count and a message under detail.
  auto refused = client.del("/api/activities/" + std::to_string(work) + "/", account.access);
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json.at("time_entry_count"), 2);
  EXPECT_EQ(refused.first_error("detail"), "This activity has 2 time entries.");

  // Work has no parent, so Code and Mail become top-level activities after Sport, keeping their
  // relative order: Sport 0, Code 1, Mail 2.
  ASSERT_EQ(
      client.del("/api/activities/" + std::to_string(work) + "/?force=true", account.access).status,
      204);
  // Its children move to its parent, after the parent's other children; their entries stay.
  EXPECT_EQ(tree(), (Strings{"Sport:0", "Code:1", "Code/Inner:0", "Mail:2"}));
  auto tiles = client.get("/api/tile-positions/", account.access).json.as_array();
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].at("activityId"), sport);
  // Code still has its own entry, so deleting it without force is refused.
  EXPECT_EQ(client.del("/api/activities/" + std::to_string(code) + "/", account.access).status,
            409);

  // A child's delete renumbers its siblings.
  ASSERT_EQ(client.del("/api/activities/" + std::to_string(inner) + "/", account.access).status,
            204);
  // Inner has no entries and is deleted outright. Deleting Sport then leaves Code and Mail
  // renumbered to 0 and 1.
  ASSERT_EQ(client.del("/api/activities/" + std::to_string(sport) + "/", account.access).status,
            204);
  EXPECT_EQ(tree(), (Strings{"Code:0", "Mail:1"}));
  (void)mail;
}

// The profile's timezone sets the day boundary used for todayTrackedTime.
TEST_F(CatalogueApi, TodayTrackedTimeCountsFinishedTimeOfTheUsersDay) {
  client.patch("/api/auth/profile/", json::object{{"timezone", "Pacific/Kiritimati"}},
               account.access);
  auto id = create_activity("Read");
  const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  // Kiritimati is UTC+14: its day starts at 10:00 UTC the day before.
  const std::int64_t day = 86'400'000, hour = 3'600'000;
  // Shifting now by +14 h, flooring to a whole day and shifting back gives the UTC millisecond at
  // which the current local day began.
  const std::int64_t local_start = (now + 14 * hour) / day * day - 14 * hour;
  // The first entry straddles local midnight and contributes only its 60,000 ms after the start of
  // the day. The second adds 5,500 ms, and the third lies wholly in the previous day. The total of
  // 65.5 s is shown as 0 h 1 min 5 s, so part-seconds are truncated.
  add_entry(id, local_start - hour, local_start + 60'000);        // 1 minute today
  add_entry(id, local_start + 120'000, local_start + 125'500);    // 5.5 seconds today
  add_entry(id, local_start - 3 * hour, local_start - 2 * hour);  // yesterday
  auto list = activities();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(json::serialize(list[0].at("todayTrackedTime")),
            R"({"hours":0,"minutes":1,"seconds":5})");
}

// Saving replaces the whole set. It keeps the first position for b at the extremes col 11 and row
// 10000, drops the other user's activity, the unknown id and the second entry for b, and keeps a.
// The response lists the kept positions in request order.
TEST_F(CatalogueApi, TilePositionsReplaceFilterAndValidate) {
  auto a = create_activity("A"), b = create_activity("B");
  auto other = sign_up(client);
  HttpClient other_client(server.port());
  json::object foreign_body{{"name", "Theirs"}};
  auto foreign =
      other_client.post("/api/activities/", foreign_body, other.access).json.at("id").as_int64();

  auto saved = client.post(
      "/api/tile-positions/save/",
      json::object{
          {"positions", json::array{json::object{{"activityId", b}, {"col", 11}, {"row", 10000}},
                                    json::object{{"activityId", foreign}, {"col", 0}, {"row", 0}},
                                    json::object{{"activityId", 999999}, {"col", 0}, {"row", 0}},
                                    json::object{{"activityId", b}, {"col", 3}, {"row", 3}},
                                    json::object{{"activityId", a}, {"col", 0}, {"row", 1}}}}},
      account.access);
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(json::serialize(saved.json), R"([{"activityId":)" + std::to_string(b) +
                                             R"(,"col":11,"row":10000},{"activityId":)" +
                                             std::to_string(a) + R"(,"col":0,"row":1}])");
  // The stored set reads back byte for byte as the save response, and the other user's set stays
  // empty.
  EXPECT_EQ(client.get("/api/tile-positions/", account.access).body, saved.body);
  EXPECT_EQ(other_client.get("/api/tile-positions/", other.access).json.as_array().size(), 0u);

  // Col 12, col -1, row 10001 and a missing row each fail the whole request with an error under
  // positions, so the valid range is cols 0 to 11 and rows 0 to 10000.
  for (auto bad : {json::object{{"activityId", a}, {"col", 12}, {"row", 0}},
                   json::object{{"activityId", a}, {"col", -1}, {"row", 0}},
                   json::object{{"activityId", a}, {"col", 0}, {"row", 10001}},
                   json::object{{"activityId", a}, {"col", 0}}}) {
    auto r = client.post("/api/tile-positions/save/", json::object{{"positions", json::array{bad}}},
                         account.access);
    EXPECT_EQ(r.status, 400) << json::serialize(bad);
    EXPECT_FALSE(r.first_error("positions").empty());
  }
  // A body without positions is refused, and none of the failed saves changed the stored set.
  EXPECT_EQ(client.post("/api/tile-positions/save/", json::object{}, account.access).status, 400);
  EXPECT_EQ(client.get("/api/tile-positions/", account.access).body, saved.body);
}

// Another user's area or activity reads as 404 rather than a permission error, for every verb,
// including forced delete and reorder.
TEST_F(CatalogueApi, AnotherUsersRecordsAreNotFoundOnEveryVerb) {
  auto area = create_area("Mine");
  auto activity = create_activity("Mine");
  auto intruder = sign_up(client);
  const std::string area_path = "/api/areas/" + std::to_string(area) + "/";
  const std::string activity_path = "/api/activities/" + std::to_string(activity) + "/";
  struct Case {
    const char* name;
    HttpResult result;
  };
  // The requests run in initialiser order while the array is built, so all of them have been sent
  // before any status is checked, and the deletes have already been attempted when the owner reads
  // the records back at the end.
  const Case cases[] = {
      {"get area", client.get(area_path, intruder.access)},
      {"patch area", client.patch(area_path, json::object{{"name", "Theirs"}}, intruder.access)},
      {"delete area", client.del(area_path, intruder.access)},
      {"force delete area", client.del(area_path + "?force=true", intruder.access)},
      {"reorder area",
       client.post("/api/areas/reorder/", json::object{{"area_id", area}, {"new_order", 0}},
                   intruder.access)},
      {"get activity", client.get(activity_path, intruder.access)},
      {"patch activity",
       client.patch(activity_path, json::object{{"name", "Theirs"}}, intruder.access)},
      {"delete activity", client.del(activity_path + "?force=true", intruder.access)},
      {"reorder activity",
       client.post(
           "/api/activities/reorder/",
           json::object{{"activity_id", activity}, {"new_parent_id", nullptr}, {"new_order", 0}},
           intruder.access)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result.status, 404) << c.name << ": " << c.result.body;

  // References in bodies are refused too, and nothing leaks into the intruder's lists.
  auto parent = client.post("/api/activities/",
                            json::object{{"name", "X"}, {"parent_id", activity}}, intruder.access);
  EXPECT_EQ(parent.first_error("parent_id"), "Parent activity not found.");
  auto split = client.post(
      "/api/activities/",
      json::object{
          {"name", "X"},
          {"assignments", json::array{json::object{{"area_id", area}, {"percentage", 100}}}}},
      intruder.access);
  EXPECT_EQ(split.status, 400);
  // Nothing the intruder sent created an area for them, and the owner's names are unchanged, so
  // the intruder's patches and deletes had no effect.
  EXPECT_EQ(client.get("/api/areas/", intruder.access).json.as_array().size(), 0u);
  EXPECT_EQ(client.get(area_path, account.access).json.at("name"), "Mine");
  EXPECT_EQ(client.get(activity_path, account.access).json.at("name"), "Mine");
}

}  // namespace
}  // namespace hourloom::test
