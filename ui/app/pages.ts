// Every route gets its own copy of the start page, so that the shell and the server find
// "/signin" as "signin.html" and "/settings/areas" as "settings/areas.html".
export const START_PAGE = "index.html";

export const ROUTE_PAGES = [
  "404.html",
  "signin.html",
  "signup.html",
  "forgot-password.html",
  "reset-password.html",
  "verify-email.html",
  "onboarding.html",
  "track.html",
  "history.html",
  "daily.html",
  "weekly.html",
  "monthly.html",
  "statistics.html",
  "settings.html",
  "settings/activities.html",
  "settings/areas.html",
  "profile.html",
] as const;
