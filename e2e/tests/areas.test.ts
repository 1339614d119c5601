import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { newEmail, signUp } from "../support/account.mjs";
import { signInThroughForm } from "../support/flows";
import { browserSuite } from "../support/suite";

const suite = browserSuite();

/** Signs a new account in (it starts with the sample areas) and opens the areas screen. */
async function openAreas(page: Page): Promise<void> {
  const email = newEmail();
  await signUp(suite.server.origin, email);
  await signInThroughForm(page, suite.server.origin, email);
  await page.goto(`${suite.server.origin}/settings/areas`);
  await page.getByRole("button", { name: "Add New Area" }).waitFor();
}

/** The areas' names in the order the cards stand. */
async function cardOrder(page: Page): Promise<string[]> {
  const labels = await page
    .getByRole("button", { name: /^Edit / })
    .evaluateAll((buttons) => buttons.map((button) => button.getAttribute("aria-label") ?? ""));
  return labels.map((label) => label.replace(/^Edit /, ""));
}

/** Waits until the drag's live region says `text`. */
async function heard(page: Page, text: string): Promise<void> {
  await page
    .locator('[id^="DndLiveRegion"]')
    .filter({ hasText: text })
    .waitFor({ state: "attached" });
}

function reorderAnswered(page: Page) {
  return page.waitForResponse(
    (response) => response.url().endsWith("/api/areas/reorder/") && response.ok(),
  );
}

async function orderAfterReload(page: Page): Promise<string[]> {
  await page.reload();
  await page.getByRole("button", { name: "Add New Area" }).waitFor();
  return cardOrder(page);
}

describe("the areas screen in the browser", () => {
  it("adds an area and says so", async () => {
    const { page } = suite.browser;
    await openAreas(page);
    await page.getByRole("button", { name: "Add New Area" }).click();
    const dialog = page.getByRole("dialog", { name: "Add New Area" });
    await dialog.getByLabel("Area Name").fill("Reading");
    await dialog.getByRole("radio", { name: "Select color #10b981" }).click();
    await dialog.getByRole("button", { name: "Add Area" }).click();

    await page.getByRole("alert").filter({ hasText: "Area created" }).waitFor();
    expect(await dialog.count()).toBe(0);
    expect((await cardOrder(page)).at(-1)).toBe("Reading");
    expect(await orderAfterReload(page)).toContain("Reading");
  });

  it("refuses a name of only spaces without sending anything", async () => {
    const { page } = suite.browser;
    await openAreas(page);
    const sent: string[] = [];
    page.on("request", (request) => {
      if (request.method() !== "GET") sent.push(`${request.method()} ${request.url()}`);
    });

    await page.getByRole("button", { name: "Add New Area" }).click();
    const dialog = page.getByRole("dialog", { name: "Add New Area" });
    await dialog.getByLabel("Area Name").fill("   ");
    await dialog.getByRole("button", { name: "Add Area" }).click();

    await dialog.getByText("Name is required").waitFor();
    expect(sent).toEqual([]);
    expect(await dialog.isVisible()).toBe(true);
  });

  it("turns the delete question into a notice with only Close when the area is in use", async () => {
    const { page } = suite.browser;
    await openAreas(page);
    const before = await cardOrder(page);
    const [inUse = ""] = before;

    await page.getByRole("button", { name: `Delete ${inUse}` }).click();
    const question = page.getByRole("alertdialog", { name: "Delete Area" });
    await question.getByRole("button", { name: "Delete Area" }).click();

    const refusal = page.getByRole("alertdialog", { name: "Cannot Delete Area" });
    await refusal.waitFor();
    expect(await refusal.getByText("This area is in use").count()).toBe(1);
    expect(await refusal.getByText(/^This area is used by \d+ activit/).count()).toBe(1);
    expect(await refusal.getByRole("button").allTextContents()).toEqual(["Close"]);

    await refusal.getByRole("button", { name: "Close" }).click();
    expect(await refusal.count()).toBe(0);
    expect(await orderAfterReload(page)).toEqual(before);
  });

  it("drags the third card to the first place with the mouse, and the order stays", async () => {
    const { page } = suite.browser;
    await openAreas(page);
    const [first = "", second = "", third = "", ...rest] = await cardOrder(page);

    const handle = page.getByRole("button", { name: `Reorder ${third}` });
    const target = page.getByRole("button", { name: `Reorder ${first}` });
    const from = await handle.boundingBox();
    const to = await target.boundingBox();
    if (!from || !to) throw new Error("the handles are not on screen");
    const answered = reorderAnswered(page);
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    // In steps, as a hand moves: the drag starts only after 8 px.
    await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 12 });
    await page.mouse.up();
    const request = (await answered).request();

    expect(request.postDataJSON()).toMatchObject({ new_order: 0 });
    expect(await cardOrder(page)).toEqual([third, first, second, ...rest]);
    expect(await orderAfterReload(page)).toEqual([third, first, second, ...rest]);
  });

  it("moves the third card to the first place with the keyboard, and the order stays", async () => {
    const { page } = suite.browser;
    await openAreas(page);
    const [first = "", second = "", third = "", ...rest] = await cardOrder(page);

    await page.getByRole("button", { name: `Reorder ${third}` }).focus();
    const answered = reorderAnswered(page);
    // Each key waits for what assistive technology hears, as a person waits to see the move.
    const count = 3 + rest.length;
    await page.keyboard.press("Space");
    await heard(page, `Picked up ${third}, in place 3 of ${String(count)}.`);
    await page.keyboard.press("ArrowLeft");
    await heard(page, `${third} is over place 2 of ${String(count)}.`);
    await page.keyboard.press("ArrowLeft");
    await heard(page, `${third} is over place 1 of ${String(count)}.`);
    await page.keyboard.press("Space");
    const request = (await answered).request();

    expect(request.postDataJSON()).toMatchObject({ new_order: 0 });
    expect(await cardOrder(page)).toEqual([third, first, second, ...rest]);
    expect(await orderAfterReload(page)).toEqual([third, first, second, ...rest]);
  });
});
