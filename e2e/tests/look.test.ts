import { describe, expect, it } from "vitest";
import { newEmail, signUp } from "../support/account.mjs";
import { outlineContrast } from "../support/contrast";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();
const THEMES = ["light", "dark"] as const;

async function openSignIn(theme: (typeof THEMES)[number]) {
  const { page } = suite.browser;
  await page.emulateMedia({ colorScheme: theme });
  await page.goto(`${suite.server.origin}/signin`);
  await page.getByRole("heading", { name: "Sign In" }).waitFor();
  return page;
}

describe("the sign-in screen's look", () => {
  it("rings a focused text field at 3:1 or more, in both themes and in error", async () => {
    for (const theme of THEMES) {
      const page = await openSignIn(theme);
      const card = page.locator("[data-card]");
      const email = page.getByLabel("Email");
      await email.focus();
      expect(await outlineContrast(email, card), `${theme}`).toBeGreaterThanOrEqual(3);

      await page.getByRole("button", { name: "Sign In", exact: true }).click();
      await page.getByText("Email is required").waitFor();
      await email.focus();
      expect(await email.getAttribute("aria-invalid")).toBe("true");
      expect(await outlineContrast(email, card), `${theme}, in error`).toBeGreaterThanOrEqual(3);
    }
  });

  it("keeps the card and its title in place when the error banner appears", async () => {
    const email = newEmail();
    await signUp(suite.server.origin, email);
    const page = await openSignIn("light");
    const card = page.locator("[data-card]");
    const title = page.getByRole("heading", { name: "Sign In" });
    const before = [await card.boundingBox(), await title.boundingBox()];

    await page.getByLabel("Email").fill(email);
    await page.getByLabel("Password", { exact: true }).fill("not the password");
    await page.getByRole("button", { name: "Sign In", exact: true }).click();
    const banner = page.getByRole("alert");
    await banner.waitFor();
    // The banner opens with a short animation; measure where it ends.
    await page.evaluate(() =>
      Promise.all(
        document
          .getAnimations()
          .filter((animation) => animation.effect?.getComputedTiming().iterations !== Infinity)
          .map((animation) => animation.finished),
      ),
    );

    const [cardAfter, titleAfter] = [await card.boundingBox(), await title.boundingBox()];
    expect(cardAfter?.y).toBe(before[0]?.y);
    expect(titleAfter?.y).toBe(before[1]?.y);
    expect(cardAfter?.height).toBeGreaterThan(before[0]?.height ?? 0);
  });

  it("gives the logo's dark tile an edge that stands out on a dark card", async () => {
    const page = await openSignIn("dark");
    const logo = page.getByRole("img", { name: "Logo" });
    expect(await outlineContrast(logo, page.locator("[data-card]"))).toBeGreaterThanOrEqual(3);
  });
});

describe("a menu's trigger after a choice", () => {
  it("takes the focus back without a ring after a mouse choice, with one after a key", async () => {
    const { page } = suite.browser;
    const email = newEmail();
    await signUp(suite.server.origin, email);
    await signInThroughForm(page, suite.server.origin, email);
    await page.goto(`${suite.server.origin}/history`);
    const focus = () =>
      page.evaluate(() => ({
        label: document.activeElement?.getAttribute("aria-label"),
        ringed: document.activeElement?.matches(":focus-visible"),
      }));

    await page.getByRole("button", { name: "Period: Day" }).click();
    await page.getByRole("menuitemradio", { name: "Week" }).click();
    await expect.poll(focus).toEqual({ label: "Period: Week", ringed: false });

    await page.keyboard.press("Enter");
    await page.getByRole("menuitemradio", { name: "Month" }).waitFor();
    // The menu opens on its first mode.
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Enter");
    await expect.poll(focus).toEqual({ label: "Period: Month", ringed: true });
  });
});
