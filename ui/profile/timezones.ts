// The time zones the profile offers, by region, and the search over them.

export interface TimezoneRegion {
  name: string;
  zones: readonly string[];
}

export const TIMEZONE_REGIONS: readonly TimezoneRegion[] = [
  {
    name: "Africa",
    zones: [
      "Africa/Cairo",
      "Africa/Casablanca",
      "Africa/Johannesburg",
      "Africa/Lagos",
      "Africa/Nairobi",
    ],
  },
  {
    name: "America",
    zones: [
      "America/Anchorage",
      "America/Argentina/Buenos_Aires",
      "America/Bogota",
      "America/Chicago",
      "America/Denver",
      "America/Los_Angeles",
      "America/Mexico_City",
      "America/New_York",
      "America/Phoenix",
      "America/Santiago",
      "America/Sao_Paulo",
      "America/Toronto",
      "America/Vancouver",
    ],
  },
  {
    name: "Asia",
    zones: [
      "Asia/Almaty",
      "Asia/Baghdad",
      "Asia/Bangkok",
      "Asia/Colombo",
      "Asia/Dhaka",
      "Asia/Dubai",
      "Asia/Hong_Kong",
      "Asia/Jakarta",
      "Asia/Jerusalem",
      "Asia/Karachi",
      "Asia/Kolkata",
      "Asia/Kuwait",
      "Asia/Manila",
      "Asia/Seoul",
      "Asia/Shanghai",
      "Asia/Singapore",
      "Asia/Taipei",
      "Asia/Tehran",
      "Asia/Tokyo",
      "Asia/Vladivostok",
    ],
  },
  {
    name: "Australia",
    zones: [
      "Australia/Adelaide",
      "Australia/Brisbane",
      "Australia/Darwin",
      "Australia/Melbourne",
      "Australia/Perth",
      "Australia/Sydney",
    ],
  },
  {
    name: "Europe",
    zones: [
      "Europe/Amsterdam",
      "Europe/Athens",
      "Europe/Berlin",
      "Europe/Brussels",
      "Europe/Budapest",
      "Europe/Copenhagen",
      "Europe/Dublin",
      "Europe/Helsinki",
      "Europe/Istanbul",
      "Europe/Kiev",
      "Europe/Lisbon",
      "Europe/London",
      "Europe/Madrid",
      "Europe/Moscow",
      "Europe/Oslo",
      "Europe/Paris",
      "Europe/Prague",
      "Europe/Rome",
      "Europe/Stockholm",
      "Europe/Vienna",
      "Europe/Warsaw",
      "Europe/Zurich",
    ],
  },
  {
    name: "Pacific",
    zones: [
      "Pacific/Auckland",
      "Pacific/Fiji",
      "Pacific/Guam",
      "Pacific/Honolulu",
      "Pacific/Samoa",
    ],
  },
  { name: "Other", zones: ["UTC"] },
];

/** "America/Argentina/Buenos_Aires" → "Buenos Aires". */
export function timezoneCity(zone: string): string {
  return (zone.split("/").at(-1) ?? zone).replace(/_/g, " ");
}

/**
 * The regions and zones that match `query`: a zone by its name or its city, a whole region by
 * the region's name. Regions left without a zone are dropped; an empty query keeps everything.
 */
export function searchTimezones(query: string): TimezoneRegion[] {
  const wanted = query.trim().toLowerCase();
  const found: TimezoneRegion[] = [];
  for (const region of TIMEZONE_REGIONS) {
    const zones = region.name.toLowerCase().includes(wanted)
      ? region.zones
      : region.zones.filter((zone) =>
          `${zone} ${timezoneCity(zone)}`.toLowerCase().includes(wanted),
        );
    if (zones.length > 0) found.push({ name: region.name, zones });
  }
  return found;
}
