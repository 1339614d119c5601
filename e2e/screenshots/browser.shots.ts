// Screenshots of the first screens in Chromium, taken by scripts/shots (not part of the suites).
import { beforeAll, expect } from "vitest";
import { PASSWORD, newEmail, signUp } from "../support/account.mjs";
import { chromiumShots } from "./chromium";
import { COMPUTER_ZONE, PROFILE_ZONE } from "./screens";

const shots = chromiumShots({ timezoneId: COMPUTER_ZONE, language: "C" });
let email = "";

beforeAll(async () => {
  email = newEmail();
  await signUp(shots.origin, email, { timezone: PROFILE_ZONE });
});

shots.eachLook("screenshots in Chromium", async ({ page, shoot }) => {
  const { origin } = shots;
  await page.goto(`${origin}/signin`);
  expect(await page.evaluate(() => navigator.language)).toBe("C");
  await page.getByRole("heading", { name: "Sign In" }).waitFor();
  await page.getByLabel("Email").focus();
  await shoot("signin");

  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill("not the password");
  await page.getByRole("button", { name: "Sign In", exact: true }).click();
  await page.getByRole("alert").waitFor();
  await page.getByLabel("Password", { exact: true }).focus();
  await shoot("signin-error");

  await page.goto(`${origin}/verify-email`);
  await page.getByRole("heading", { name: "Verifying Email..." }).waitFor();
  await shoot("verify-email-waiting");
  await page.goto(`${origin}/verify-email/not-a-token`);
  await page.getByRole("heading", { name: "Verification Failed" }).waitFor();
  await shoot("verify-email-failed");

  await page.goto(`${origin}/signin`);
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByRole("button", { name: "Sign In", exact: true }).click();
  const banner = page.getByText("Timezone mismatch detected.");
  await banner.waitFor();
  // The offsets are there although the language is one Intl refuses.
  expect(await page.getByRole("status").filter({ has: banner }).textContent()).toMatch(
    /New York \(GMT-[45]\).*Berlin \(GMT\+[12]\)/,
  );
  await shoot("track-timezone-banner");
});
