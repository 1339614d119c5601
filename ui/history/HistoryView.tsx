import { useCallback, useState } from "react";
import { useNavigate } from "react-router";
import { parseLocalDate } from "../core/locale/localDate";
import type { LocalDate } from "../core/records";
import { PeriodNavigator, type PeriodMode } from "../core/ui/PeriodNavigator";
import { parseMode } from "./address/historyAddress";
import { useFullscreenAttribute } from "./address/useFullscreenAttribute";
import { useHistoryPosition } from "./address/useHistoryPosition";
import { DayTimeline } from "./day/DayTimeline";
import { useDayEntries } from "./day/useDayEntries";
import "./history.css";
import { MonthMode } from "./periods/MonthMode";
import { WeekMode } from "./periods/WeekMode";
import { YearMode } from "./periods/YearMode";

/** The track screen's fullscreen layer, opened on its history page. */
const FULLSCREEN_ADDRESS = "/track?fullscreen=history";

/**
 * The history: the content of "/history" and the second page of the track screen's fullscreen
 * mode. It takes no properties: it follows the address and the root's `data-fullscreen` itself.
 */
export function HistoryView() {
  const fullscreen = useFullscreenAttribute();
  const navigate = useNavigate();
  const { position, today, weekStart, isCurrent, move, changeMode, open } =
    useHistoryPosition(fullscreen);
  const { mode, date } = position;
  const dayList = useDayEntries(date, mode === "day");
  const [highlight, setHighlight] = useState<number | null>(null);

  const onModeChange = useCallback(
    (next: PeriodMode) => {
      const chosen = parseMode(next);
      if (chosen) changeMode(chosen);
    },
    [changeMode],
  );
  const openDay = useCallback(
    (day: LocalDate, entryId: number) => {
      setHighlight(entryId);
      open("day", day);
    },
    [open],
  );
  const openWeek = useCallback(
    (day: LocalDate) => {
      open("week", day);
    },
    [open],
  );
  const openMonth = useCallback(
    (day: LocalDate) => {
      open("month", day);
    },
    [open],
  );
  const highlightDone = useCallback(() => {
    setHighlight(null);
  }, []);

  return (
    <div className="flex flex-col">
      <PeriodNavigator
        date={parseLocalDate(date) ?? new Date()}
        mode={mode}
        weekStartDay={weekStart}
        onPrevious={() => {
          move("previous");
        }}
        onNext={() => {
          move("next");
        }}
        onToday={() => {
          move("today");
        }}
        onModeChange={onModeChange}
        nextDisabled={isCurrent}
        todayDisabled={isCurrent}
        hideModeSwitcher={fullscreen}
        {...(mode === "day" &&
          !fullscreen && {
            onFullscreen: () => {
              void navigate(FULLSCREEN_ADDRESS);
            },
          })}
        tour="date-navigation"
      />
      {mode === "day" && (
        <DayTimeline
          day={date}
          list={dayList}
          highlightId={highlight}
          onHighlightDone={highlightDone}
        />
      )}
      {mode === "week" && (
        <WeekMode date={date} today={today} weekStart={weekStart} onOpenDay={openDay} />
      )}
      {mode === "month" && (
        <MonthMode date={date} today={today} onOpenDay={openDay} onOpenWeek={openWeek} />
      )}
      {mode === "year" && (
        <YearMode date={date} today={today} weekStart={weekStart} onOpenMonth={openMonth} />
      )}
    </div>
  );
}
