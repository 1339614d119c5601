/*
 * Computes the calendar period around a local date: day, week, month, quarter, year or custom. It
 * also steps periods forward or back, formats their labels, and sums a goal's daily targets over a
 * period. period_shifted snaps to the current period, moves its start by whole days or months, and
 * snaps again, so any day inside a period reaches the same neighbour. Day and custom periods cover
 * only the given day; custom ones never shift.
 */
#include "domain/periods.hpp"

#include <array>

namespace hourloom::server::domain {
namespace {

constexpr std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDash = " \xE2\x80\x93 ";  // an en dash between spaces

date::year_month_day ymd(date::local_days day) {
  return date::year_month_day{day};
}

unsigned month_index(date::local_days day) {
  // Zero-based, so the result indexes kMonths and kShortMonths directly.
  return static_cast<unsigned>(ymd(day).month()) - 1;
}
unsigned day_number(date::local_days day) {
  return static_cast<unsigned>(ymd(day).day());
}
std::string year_text(date::local_days day) {
  return std::to_string(static_cast<int>(ymd(day).year()));
}

std::string short_date(date::local_days day) {
  return std::string(kShortMonths[month_index(day)]) + " " + std::to_string(day_number(day));
}

std::string full_date(date::local_days day) {
  return short_date(day) + ", " + year_text(day);
}

date::local_days first_of_month(date::year year, date::month month) {
  return date::local_days{year / month / 1};
}

}  // namespace

std::optional<PeriodType> period_type_from(std::string_view text) {
  if (text == "day") return PeriodType::kDay;
  if (text == "week") return PeriodType::kWeek;
  if (text == "month") return PeriodType::kMonth;
  if (text == "quarter") return PeriodType::kQuarter;
  if (text == "year") return PeriodType::kYear;
  if (text == "custom") return PeriodType::kCustom;
  return std::nullopt;
}

Period period_containing(PeriodType type, date::local_days day, int week_start_day) {
  const auto d = ymd(day);
  switch (type) {
    case PeriodType::kWeek: {
      const int weekday = static_cast<int>(date::weekday{day}.c_encoding());
      // c_encoding counts Sunday as 0, and week_start_day uses the same numbering. The +7 keeps
      // the result non-negative: a Sunday with week start 1 steps back 6 days to Monday, and a
      // Wednesday steps back 2.
      const auto first = day - date::days{(weekday - week_start_day + 7) % 7};
      return {first, first + date::days{6}};
    }
    case PeriodType::kMonth: {
      const auto first = first_of_month(d.year(), d.month());
      return {first, date::local_days{d.year() / d.month() / date::last}};
    }
    case PeriodType::kQuarter: {
      // The quarter index runs 0 to 3. For example, May (5) gives 1, so the period is April to
      // June.
      const unsigned q = (static_cast<unsigned>(d.month()) - 1) / 3;
      const auto first = first_of_month(d.year(), date::month{q * 3 + 1});
      return {first, date::local_days{d.year() / date::month{q * 3 + 3} / date::last}};
    }
    case PeriodType::kYear:
      return {first_of_month(d.year(), date::January),
              date::local_days{d.year() / date::December / 31}};
    case PeriodType::kDay:
    case PeriodType::kCustom:
      // Both cases fall through to the single-day period below.
      break;
  }
  return {day, day};
}

Period period_shifted(PeriodType type, date::local_days day, int week_start_day, int steps) {
  const Period current = period_containing(type, day, week_start_day);
  switch (type) {
    case PeriodType::kDay:
      return period_containing(type, current.first + date::days{steps}, week_start_day);
    case PeriodType::kWeek:
      return period_containing(type, current.first + date::days{7 * steps}, week_start_day);
    case PeriodType::kMonth:
    case PeriodType::kQuarter:
    case PeriodType::kYear: {
      const int months = type == PeriodType::kMonth ? 1 : type == PeriodType::kQuarter ? 3 : 12;
      // Steps are taken on year_month, so day overflow cannot happen. Q4 2023 starts on 1 Oct; one
      // step adds 3 months and gives Q1 2024.
      const auto first = date::year_month{ymd(current.first).year(), ymd(current.first).month()} +
                         date::months{months * steps};
      return period_containing(type, date::local_days{first / 1}, week_start_day);
    }
    case PeriodType::kCustom:
      // Custom periods never move.
      break;
  }
  return current;
}

std::string period_label(PeriodType type, const Period& p) {
  switch (type) {
    case PeriodType::kDay:
      // Produces labels such as "Wed, Mar 6, 2024".
      return std::string(kWeekdays[date::weekday{p.first}.c_encoding()]) + ", " +
             full_date(p.first);
    case PeriodType::kWeek:
      // Labels are shortened by what the ends share: "Dec 30, 2024 – Jan 5, 2025", "Mar 30 – Apr
      // 5, 2024", or "Mar 3 – 9, 2024".
      if (ymd(p.first).year() != ymd(p.last).year())
        return full_date(p.first) + kDash + full_date(p.last);
      if (ymd(p.first).month() != ymd(p.last).month()) {
        return short_date(p.first) + kDash + short_date(p.last) + ", " + year_text(p.last);
      }
      return short_date(p.first) + kDash + std::to_string(day_number(p.last)) + ", " +
             year_text(p.last);
    case PeriodType::kMonth:
      return std::string(kMonths[month_index(p.first)]) + " " + year_text(p.first);
    case PeriodType::kQuarter:
      // For example, April has index 3, so it is labelled Q2.
      return "Q" + std::to_string(month_index(p.first) / 3 + 1) + " " + year_text(p.first);
    case PeriodType::kYear:
      return year_text(p.first);
    case PeriodType::kCustom:
      break;
  }
  // Custom periods are labelled as a full date range.
  return full_date(p.first) + kDash + full_date(p.last);
}

std::string history_label(PeriodType type, const Period& p) {
  // Month periods read "Mar 2024"; every other type uses its start date.
  if (type == PeriodType::kMonth)
    return std::string(kShortMonths[month_index(p.first)]) + " " + year_text(p.first);
  return short_date(p.first);
}

std::optional<int> goal_minutes(const Goal& goal, const Period& period) {
  std::optional<int> total;
  // The loop includes the last day. total stays empty unless some day has a target, so a workday
  // goal over a weekend gives nothing, while scheduled zeros give 0.
  for (auto day = period.first; day <= period.last; day += date::days{1}) {
    if (auto target = goal_target_for_day(goal, date::year_month_day{day}))
      total = total.value_or(0) + *target;
  }
  return total;
}

}  // namespace hourloom::server::domain
