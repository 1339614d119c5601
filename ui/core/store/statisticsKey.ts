import type { StatisticsQuery } from "../records";

/**
 * Cache key of a statistics query. The week start is part of it: the track screen asks for
 * period totals without one (the backend's own week) and the statistics screen with the user's,
 * and a Sunday week and a Monday week holding the same date are different periods.
 */
export function statisticsKey(query: StatisticsQuery): string {
  return [
    query.groupBy,
    query.periodType,
    query.date ?? "",
    query.startDate ?? "",
    query.endDate ?? "",
    query.weekStartDay ?? "",
  ].join("-");
}
