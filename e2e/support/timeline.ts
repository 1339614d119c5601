// Timelines made straight through the backend, as another device would make them.
import { call } from "./account.mjs";

export interface WireActivity {
  id: number;
  name: string;
  trackable: boolean;
}

export interface WireEntry {
  id: number;
  activity_id: number;
  activity_name: string;
  start_time: string;
  end_time: string | null;
  is_active: boolean;
}

/** A local day as the app writes it. */
export function localDay(at: Date): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${String(at.getFullYear())}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}`;
}

/** `days` days before today, at `hour`:`minute` local time. */
export function daysAgo(days: number, hour = 0, minute = 0, second = 0): Date {
  const at = new Date();
  at.setDate(at.getDate() - days);
  at.setHours(hour, minute, second, 0);
  return at;
}

export function timelineApi(origin: string, token: string) {
  const api = <T>(path: string, init: RequestInit = {}) =>
    call<T>(origin, path, { ...init, token });
  return {
    async trackable(): Promise<WireActivity[]> {
      const all = await api<WireActivity[]>("activities/");
      return all.filter((activity) => activity.trackable);
    },
    async create(activityId: number, start: Date, end: Date): Promise<WireEntry> {
      const answer = await api<{ entry: WireEntry }>("time-tracking/create-entry/", {
        method: "POST",
        body: JSON.stringify({
          activity_id: activityId,
          start_time: start.toISOString(),
          end_time: end.toISOString(),
        }),
      });
      return answer.entry;
    },
    start(activityId: number): Promise<WireEntry> {
      return api<WireEntry>("time-tracking/start/", {
        method: "POST",
        body: JSON.stringify({ activity_id: activityId }),
      });
    },
    byDate(day: string): Promise<WireEntry[]> {
      return api<WireEntry[]>(`time-tracking/entries/by-date/?date=${day}`);
    },
    async remove(id: number): Promise<void> {
      await api(`time-tracking/entries/${String(id)}/`, { method: "DELETE" });
    },
    /** Empties a day of the entries the sample data put there. */
    async clear(day: string): Promise<void> {
      for (const entry of await this.byDate(day)) await this.remove(entry.id);
    },
    /** Removes every entry of today and yesterday that reaches past `since`. */
    async clearSince(since: Date): Promise<void> {
      for (const day of [localDay(daysAgo(1)), localDay(new Date())]) {
        for (const entry of await this.byDate(day)) {
          const end = entry.end_time === null ? Date.now() : Date.parse(entry.end_time);
          if (end > since.getTime()) await this.remove(entry.id);
        }
      }
    },
  };
}

export type TimelineApi = ReturnType<typeof timelineApi>;
