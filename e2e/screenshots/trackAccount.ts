// The account the track screen's screenshots show: the sample catalogue, today's time for some
// activities with goals in each status colour, and one activity running.
import { call, newAccount } from "../support/account.mjs";

interface Area {
  id: number;
  name: string;
  color: string | null;
}

interface Activity {
  id: number;
  name: string;
  icon: string | null;
  icon_color: string | null;
  parent_id: number | null;
  trackable: boolean;
  assignments: { area_id: number; percentage: number }[];
  goal: unknown;
}

/** Today's time for some activities (minutes) and the goals that give each status colour. */
const TRACKED: Record<string, { minutes: number; goal?: object }> = {
  Reading: { minutes: 32 }, // minimum 30m: success
  Exercise: { minutes: 35 }, // minimum 45m: warning
  "Deep work": { minutes: 20 }, // minimum 4h: danger
  Gaming: { minutes: 15 }, // maximum 1h: success
  Meetings: {
    minutes: 14,
    goal: { goalType: "maximum", periodType: "daily", targetMinutes: 10, customSchedule: null },
  },
  Learning: {
    minutes: 17,
    goal: { goalType: "exact", periodType: "daily", targetMinutes: 20, customSchedule: null },
  },
};
const RUNNING = "Email";

/** A zone where the day is old enough to hold the entries below: local time 04:00 to 22:00. */
export function zoneWithRoom(): string {
  const zones = ["Europe/Berlin", "Asia/Tokyo", "America/New_York", "Pacific/Honolulu"];
  const hourIn = (timeZone: string) =>
    Number(new Intl.DateTimeFormat("en-US", { timeZone, hour: "numeric", hour12: false }).format());
  return zones.find((zone) => hourIn(zone) >= 4 && hourIn(zone) < 22) ?? "UTC";
}

/**
 * An account in `zone` with the sample catalogue, made again after clearing so that today holds
 * only the entries above, and one activity running. Returns its address.
 */
export async function prepareTrackAccount(origin: string, zone: string): Promise<string> {
  const { email, token } = await newAccount(origin, { timezone: zone });
  const areas = await call<Area[]>(origin, "areas/", { token });
  const activities = await call<Activity[]>(origin, "activities/", { token });
  await call(origin, "auth/clear-all-data/", {
    method: "POST",
    token,
    body: JSON.stringify({ confirmation: "delete" }),
  });
  const areaIds = new Map<number, number>();
  for (const area of areas) {
    const made = await call<Area>(origin, "areas/", {
      method: "POST",
      token,
      body: JSON.stringify({ name: area.name, color: area.color }),
    });
    areaIds.set(area.id, made.id);
  }
  const activityIds = new Map<string, number>();
  const newIds = new Map<number, number>();
  // Parents first: the catalogue lists them before their children.
  for (const activity of activities) {
    const made = await call<Activity>(origin, "activities/", {
      method: "POST",
      token,
      body: JSON.stringify({
        name: activity.name,
        icon: activity.icon,
        icon_color: activity.icon_color,
        parent_id: activity.parent_id === null ? null : (newIds.get(activity.parent_id) ?? null),
        trackable: activity.trackable,
        assignments: activity.assignments.map((assignment) => ({
          area_id: areaIds.get(assignment.area_id),
          percentage: assignment.percentage,
        })),
        goal: TRACKED[activity.name]?.goal ?? activity.goal,
      }),
    });
    newIds.set(activity.id, made.id);
    activityIds.set(activity.name, made.id);
  }

  // Back to back, ending a minute ago.
  let end = Date.now() - 60_000;
  for (const [name, { minutes }] of Object.entries(TRACKED)) {
    const start = end - minutes * 60_000;
    await call(origin, "time-tracking/create-entry/", {
      method: "POST",
      token,
      body: JSON.stringify({
        activity_id: activityIds.get(name),
        start_time: new Date(start).toISOString(),
        end_time: new Date(end).toISOString(),
      }),
    });
    end = start - 60_000;
  }
  await call(origin, "time-tracking/start/", {
    method: "POST",
    token,
    body: JSON.stringify({ activity_id: activityIds.get(RUNNING) }),
  });
  return email;
}
