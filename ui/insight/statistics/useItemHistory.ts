import { useEffect, useState } from "react";
import { apiClient } from "../../core/api/apiClient";
import { isSessionExpiredError } from "../../core/api/errors";
import type { StatisticsGroupBy, StatisticsHistory } from "../../core/records";
import type { HistoryWindow } from "./historyRules";

export interface ItemHistoryState {
  /** The latest answer, also while the next window loads. */
  history: StatisticsHistory | null;
  loading: boolean;
  failed: boolean;
}

interface Answer {
  key: string;
  history: StatisticsHistory | null;
  failed: boolean;
}

/**
 * One item's run of periods, asked for whenever the window moves. Only the answer for the
 * window now shown counts as loaded, so quick paging never ends on an older window.
 */
export function useItemHistory(
  itemType: StatisticsGroupBy,
  itemId: number,
  window: HistoryWindow,
  weekStartDay: number,
): ItemHistoryState {
  const { periodType, count, offset } = window;
  const key = [itemType, itemId, periodType, count, offset, weekStartDay].join("|");
  const [answer, setAnswer] = useState<Answer>({ key: "", history: null, failed: false });

  useEffect(() => {
    let current = true;
    apiClient
      .getStatisticsHistory({ itemType, itemId, periodType, count, offset, weekStartDay })
      .then((history) => {
        if (current) setAnswer({ key, history, failed: false });
      })
      .catch((failure: unknown) => {
        if (!current) return;
        const expired = isSessionExpiredError(failure);
        if (!expired) console.error("Error fetching history:", failure);
        setAnswer((previous) => ({ key, history: previous.history, failed: !expired }));
      });
    return () => {
      current = false;
    };
  }, [key, itemType, itemId, periodType, count, offset, weekStartDay]);

  const loaded = answer.key === key;
  return { history: answer.history, loading: !loaded, failed: loaded && answer.failed };
}
