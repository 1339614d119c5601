// Screenshots of statistics (the ring with a slice hovered, the tree, the history dialog) and of
// the daily, weekly and monthly views in Chromium. Taken by scripts/shots (not part of the
// suites).
import { newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { chromiumShots } from "./chromium";
import { INSIGHT_SCREENS, PROFILE_ZONE } from "./screens";

type Screen = (typeof INSIGHT_SCREENS)[number];

const shots = chromiumShots({ timezoneId: PROFILE_ZONE, language: "C" });

shots.eachLook("statistics and period view screenshots in Chromium", async (look) => {
  const { page } = look;
  const { origin } = shots;
  const email = newEmail();
  await signUp(origin, email, { timezone: PROFILE_ZONE });
  // Charts draw themselves in unless reduced motion is asked for; stills want the end state.
  await page.emulateMedia({ reducedMotion: "reduce" });
  const shoot = (screen: Screen) => look.shoot(screen);

  await signInThroughForm(page, origin, email);
  await page.goto(`${origin}/statistics`);
  await page.getByRole("heading", { name: "Statistics" }).waitFor();
  // Yesterday is a whole sample day.
  await page.getByRole("button", { name: "Previous day" }).click();
  const ring = page.getByRole("img", { name: "Time Distribution" });
  await ring.locator("path.recharts-sector").nth(1).waitFor();
  const point = await ring.evaluate((figure) => {
    // A point inside the ring (not its hole) that lies on the second slice.
    const target = figure.querySelectorAll("path.recharts-sector")[1];
    const box = figure.getBoundingClientRect();
    const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
    for (let degree = 0; degree < 360; degree += 2) {
      const angle = (degree * Math.PI) / 180;
      const at = [x + 74 * Math.cos(angle), y + 74 * Math.sin(angle)] as const;
      if (document.elementFromPoint(at[0], at[1]) === target) return at;
    }
    return [x, y] as const;
  });
  await page.mouse.move(point[0], point[1]);
  await ring.locator("text tspan").first().waitFor();
  await shoot("statistics-ring");

  await page.mouse.move(0, 0);
  await page.getByRole("button", { name: "Tree", exact: true }).click();
  await page.getByText("(sum)").first().waitFor();
  await shoot("statistics-tree");

  await page.getByRole("button", { name: /^Deep work/ }).click();
  const dialog = page.getByRole("dialog", { name: /Deep work/ });
  await dialog.locator("path.recharts-curve").first().waitFor();
  await dialog.getByRole("slider", { name: "Smoothness" }).focus();
  for (let step = 0; step < 3; step += 1) await page.keyboard.press("ArrowRight");
  await shoot("statistics-history");
  await page.keyboard.press("Escape");
  // The choice is stored; the next account starts from the default again.
  await page.getByRole("button", { name: "Flat", exact: true }).click();

  await page.getByRole("button", { name: "Area", exact: true }).click();
  await page.getByRole("heading", { name: "Areas" }).waitFor();
  await ring.locator("path.recharts-sector").first().waitFor();
  await shoot("statistics-area");
  await page.getByRole("button", { name: "Activity", exact: true }).click();
  await page.getByRole("heading", { name: "Activities" }).waitFor();

  // The sample history reaches a few weeks back; a year before holds nothing.
  await page.getByRole("button", { name: /^Period: / }).click();
  await page.getByRole("menuitemradio", { name: "Year" }).click();
  await page.getByRole("button", { name: "Previous year" }).click();
  await page.getByText("No data for this period").waitFor();
  await shoot("statistics-empty");

  await page.getByRole("button", { name: /^Period: / }).click();
  await page.getByRole("menuitemradio", { name: "Custom" }).click();
  await page.getByRole("button", { name: "Start", exact: true }).click();
  await page.getByRole("dialog").getByRole("button").filter({ hasText: /^1$/ }).first().click();
  await page.getByRole("button", { name: "End", exact: true }).click();
  await page.getByRole("dialog").waitFor();
  await shoot("statistics-custom");
  await page.keyboard.press("Escape");

  for (const [screen, path, title] of [
    ["daily", "/daily", "24-Hour Distribution"],
    ["weekly", "/weekly", "Weekly Distribution"],
    ["monthly", "/monthly", "Monthly Distribution"],
  ] as const) {
    await page.goto(`${origin}${path}`);
    await page.getByRole("heading", { name: title }).waitFor();
    await page.locator("path.recharts-sector").first().waitFor();
    await shoot(screen);
  }
});
