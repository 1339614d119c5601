import type { StatisticsQuery } from "../records";

/** Cache key of a statistics query; the week start is deliberately not part of it. */
export function statisticsKey(query: StatisticsQuery): string {
  return [
    query.groupBy,
    query.periodType,
    query.date ?? "",
    query.startDate ?? "",
    query.endDate ?? "",
  ].join("-");
}
