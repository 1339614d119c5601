import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { parseLocalDate, toLocalDate } from "../../core/locale/localDate";
import { weekStartDay } from "../../core/locale/weekStart";
import type { LocalDate } from "../../core/records";
import {
  HISTORY_PATH,
  containsToday,
  followedToday,
  historyAddress,
  initialPosition,
  movePeriod,
  positionFromAddress,
  type HistoryMode,
  type HistoryPosition,
  type PeriodMove,
} from "./historyAddress";
import { readViewMode, writeViewMode } from "./historyPreferences";
import { useToday } from "./useToday";

export interface HistoryNavigation {
  /** What is shown; the mode is day while the track screen holds the view in fullscreen. */
  position: HistoryPosition;
  today: LocalDate;
  weekStart: number;
  /** Whether the shown period is the current one: next and today are then disabled. */
  isCurrent: boolean;
  move: (move: PeriodMove) => void;
  changeMode: (mode: HistoryMode) => void;
  /** Opens a period from a row of another mode. */
  open: (mode: HistoryMode, date: LocalDate) => void;
}

const midnightOf = (day: LocalDate) => parseLocalDate(day)?.getTime() ?? Date.now();

const searchOf = (address: string) => {
  const at = address.indexOf("?");
  return at < 0 ? "" : address.slice(at);
};

/** Keys of the address this view writes; others (a guided tour's) stay untouched. */
const OWN_KEYS = new Set(["mode", "date"]);

interface State {
  position: HistoryPosition;
  /** The address query last taken in, so that the view's own pushes are not read back. */
  seenSearch: string;
}

/**
 * The history's mode and day. On "/history" they follow the address and every move writes it
 * (a history entry each); elsewhere (the track screen's fullscreen page) they live here alone.
 */
export function useHistoryPosition(fullscreen: boolean): HistoryNavigation {
  const location = useLocation();
  const navigate = useNavigate();
  const ownsAddress = location.pathname === HISTORY_PATH && !fullscreen;
  const weekStart = weekStartDay();

  const [state, setState] = useState<State>(() => ({
    position: ownsAddress
      ? initialPosition(location.search, readViewMode(), Date.now())
      : { mode: "day", date: toLocalDate(Date.now()), followToday: true },
    seenSearch: location.search,
  }));

  // At midnight a view that follows today moves on to the new day.
  const latest = useRef<{ position: HistoryPosition; go: (next: HistoryPosition) => void } | null>(
    null,
  );
  const onNewDay = useCallback((day: LocalDate) => {
    const shown = latest.current;
    if (shown?.position.followToday && shown.position.date !== day) shown.go(shown.position);
  }, []);
  const today = useToday(onNewDay);

  const go = useCallback(
    (next: HistoryPosition, replace = false) => {
      const now = Date.now();
      const settled = followedToday(next, now);
      const address = historyAddress(settled.mode, settled.date, weekStart, now);
      setState({
        position: settled,
        seenSearch: ownsAddress ? searchOf(address) : location.search,
      });
      if (!ownsAddress) return;
      if (address !== location.pathname + location.search) void navigate(address, { replace });
    },
    [ownsAddress, weekStart, navigate, location.pathname, location.search],
  );

  // The user's own moves through the address (back, forward, a link) are read back.
  let { position } = state;
  if (ownsAddress && location.search !== state.seenSearch) {
    position = positionFromAddress(location.search, position, midnightOf(today));
    setState({ position, seenSearch: location.search });
  }
  useEffect(() => {
    latest.current = { position, go };
  });

  // An address without a mode shows the stored one: say so in the address (without a new entry).
  useEffect(() => {
    if (!ownsAddress) return;
    const query = new URLSearchParams(location.search);
    if (query.has("mode") || [...query.keys()].some((key) => !OWN_KEYS.has(key))) return;
    const { mode, date } = state.position;
    const address = historyAddress(mode, date, weekStart, Date.now());
    if (address !== location.pathname + location.search) void navigate(address, { replace: true });
    // Only once, for the address the view opened with.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const mode = fullscreen ? "day" : position.mode;
  useEffect(() => {
    if (!fullscreen) writeViewMode(position.mode);
  }, [fullscreen, position.mode]);

  const shown = useMemo(() => ({ ...position, mode }), [position, mode]);
  const isCurrent = containsToday(mode, position.date, weekStart, midnightOf(today));

  const move = useCallback(
    (step: PeriodMove) => {
      go(movePeriod(shown, step, weekStart, Date.now()));
    },
    [go, shown, weekStart],
  );

  const changeMode = useCallback(
    (next: HistoryMode) => {
      if (fullscreen || next === shown.mode) return;
      go({ ...shown, mode: next });
    },
    [fullscreen, go, shown],
  );

  const open = useCallback(
    (next: HistoryMode, date: LocalDate) => {
      const opensToday = next === "day" && date === toLocalDate(Date.now());
      go({ mode: fullscreen ? "day" : next, date, followToday: opensToday });
    },
    [fullscreen, go],
  );

  return { position: shown, today, weekStart, isCurrent, move, changeMode, open };
}
