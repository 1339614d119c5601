// Screenshots of the profile in Chromium, in the states worth looking at: the page's top and
// end, the zone search, a zone chosen and saved, the password form's messages, the two danger
// cards opened and the notice after clearing. Taken by scripts/shots (not part of the suites).
import { newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { chromiumShots } from "./chromium";

const ZONE = "Europe/Berlin";
const shots = chromiumShots({ timezoneId: ZONE, language: "C" });

shots.eachLook(
  "profile screenshots in Chromium",
  async ({ page, shoot }) => {
    const { origin } = shots;
    const email = newEmail();
    await signUp(origin, email, { timezone: ZONE });
    await signInThroughForm(page, origin, email);
    await page.goto(`${origin}/profile`);
    const main = page.getByRole("main");
    await main.getByText("Email address").waitFor();
    await shoot("page");
    await main.getByRole("button", { name: "Sign Out" }).scrollIntoViewIfNeeded();
    await shoot("page-end");
    await page.evaluate(() => {
      window.scrollTo(0, 0);
    });

    await main.getByRole("combobox", { name: /^Timezone/ }).click();
    await page.getByPlaceholder("Search timezone...").fill("a");
    await page.getByRole("option").first().waitFor();
    await shoot("timezone-search");
    await page.getByPlaceholder("Search timezone...").fill("atlantis");
    await page.getByText("No timezone found.").waitFor();
    await shoot("timezone-none");
    await page.getByPlaceholder("Search timezone...").fill("york");
    await page.getByRole("option", { name: /New York/ }).click();
    await shoot("timezone-chosen");
    await main.getByRole("button", { name: "Save" }).click();
    await main.getByText("Saved", { exact: true }).waitFor();
    await shoot("timezone-saved");

    await main.getByRole("button", { name: "Change password", exact: true }).click();
    await main.getByRole("button", { name: "Change Password", exact: true }).click();
    await main.getByText("New password is required").waitFor();
    await main.getByLabel("New Password", { exact: true }).fill("short");
    await main
      .getByRole("button", { name: "Change Password", exact: true })
      .scrollIntoViewIfNeeded();
    await shoot("password-errors");
    await main.getByRole("button", { name: "Change password", exact: true }).click();

    await main.getByRole("button", { name: "Clear all data", expanded: false }).click();
    await main.getByRole("form", { name: "Clear all data" }).getByRole("textbox").fill("Delete");
    await main.getByRole("button", { name: "Delete account", expanded: false }).click();
    await main.getByRole("form", { name: "Delete account" }).getByRole("textbox").fill("delete");
    await main.getByRole("button", { name: "Sign Out" }).scrollIntoViewIfNeeded();
    await shoot("danger-cards");

    const clear = main.getByRole("form", { name: "Clear all data" });
    await clear.getByRole("textbox").fill("delete");
    await clear.getByRole("button", { name: "Clear all data" }).click();
    await main.getByText("All data cleared successfully.").waitFor();
    await shoot("data-cleared");
  },
  { prefix: "profile-" },
);
