/*
 * Builds the JSON shapes the API sends for users, areas, activities, time entries and tile
 * positions from database rows. Instants are formatted as text through domain::format_instant, and
 * missing optional values are written as null.
 */
#include "api/records.hpp"

#include "domain/time.hpp"

namespace hourloom::server::api {
namespace json = boost::json;

namespace {
json::value optional_text(const std::optional<std::string>& text) {
  // Keeps an optional column's key in the output as null instead of leaving it out.
  return text ? json::value(*text) : json::value(nullptr);
}
}  // namespace

json::object user_json(const db::UserRow& u) {
  return json::object{
      {"id", u.id},
      {"email", u.email},
      {"is_email_verified", u.is_email_verified},
      {"has_password", u.password_hash.has_value()},
      {"timezone", u.timezone},
      {"use_areas", u.use_areas},
      {"onboarding_completed", u.onboarding_completed},
      {"activity_form_tour_completed", u.activity_form_tour_completed},
      {"week_start_day", u.week_start_day},
      {"date_joined", domain::format_instant(u.created_at)},
  };
}

json::object area_json(const db::AreaRow& a) {
  return json::object{
      {"id", a.id},
      {"name", a.name},
      {"color", optional_text(a.color)},
      {"order", a.order},
      {"created_at", domain::format_instant(a.created_at)},
      {"updated_at", domain::format_instant(a.updated_at)},
  };
}

json::array areas_json(const std::vector<db::AreaRow>& areas) {
  json::array out;
  out.reserve(areas.size());
  for (const auto& a : areas) out.push_back(area_json(a));
  return out;
}

json::object tracked_time_json(std::int64_t ms, json::storage_ptr sp) {
  // Milliseconds are truncated to whole seconds and then split: 3,725,999 ms is 3725 s, that is 1
  // hour, 2 minutes and 5 seconds. Hours are not wrapped at 24.
  std::int64_t seconds = ms / 1000;
  return json::object(
      {{"hours", seconds / 3600}, {"minutes", seconds / 60 % 60}, {"seconds", seconds % 60}}, sp);
}

json::object activity_json(const db::ActivityRow& a, bool use_areas, std::int64_t today_ms,
                           json::storage_ptr sp) {
  json::array assignments(sp);
  // If either condition is false, an empty array is sent, not null.
  if (use_areas && a.trackable) {
    for (const auto& as : a.assignments) {
      assignments.push_back(
          json::object({{"area_id", as.area_id}, {"percentage", as.percentage}}, sp));
    }
  }
  json::value goal(sp);
  if (a.goal_json) {
    boost::system::error_code ec;
    // The stored goal is re-parsed into the same storage as the rest of the object. Text that will
    // not parse becomes null instead of failing the whole answer.
    goal = json::parse(*a.goal_json, ec, sp);
    if (ec) goal = nullptr;
  }
  json::value parent(sp);
  if (a.parent_id) parent = *a.parent_id;
  return json::object(
      {
          {"id", a.id},
          {"name", a.name},
          {"icon", optional_text(a.icon)},
          {"icon_color", optional_text(a.icon_color)},
          {"parent_id", std::move(parent)},
          {"order", a.order},
          {"trackable", a.trackable},
          {"assignments", std::move(assignments)},
          {"goal", std::move(goal)},
          {"created_at", domain::format_instant(a.created_at)},
          {"updated_at", domain::format_instant(a.updated_at)},
          {"todayTrackedTime", tracked_time_json(today_ms, sp)},
      },
      sp);
}

json::object entry_json(const db::EntryView& v, std::int64_t today_start,
                        std::optional<std::int64_t> duration_minutes) {
  const auto& e = v.entry;
  // An entry reaches into today if it is still running or ends after today's first instant; an
  // entry ending exactly at that instant does not count.
  const bool reaches_today = !e.end || *e.end > today_start;
  // today_start_time is set only for an entry that began before today and reaches into it. For
  // example, an entry from 22:00 yesterday to 01:00 today gets today's start, while one started
  // today gets null.
  return json::object{
      {"id", e.id},
      {"activity_id", e.activity_id},
      {"activity_name", v.activity_name},
      {"activity_icon", optional_text(v.activity_icon)},
      {"activity_icon_color", optional_text(v.activity_icon_color)},
      {"start_time", domain::format_instant(e.start)},
      {"end_time", e.end ? json::value(domain::format_instant(*e.end)) : json::value(nullptr)},
      {"is_active", e.running()},
      {"today_start_time", e.start < today_start && reaches_today
                               ? json::value(domain::format_instant(today_start))
                               : json::value(nullptr)},
      {"duration", duration_minutes ? json::value(*duration_minutes) : json::value(nullptr)},
  };
}

json::array tile_positions_json(const std::vector<db::TilePosition>& positions) {
  json::array out;
  out.reserve(positions.size());
  for (const auto& p : positions) {
    out.push_back(json::object{{"activityId", p.activity_id}, {"col", p.col}, {"row", p.row}});
  }
  return out;
}

}  // namespace hourloom::server::api
