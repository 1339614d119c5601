// What the screenshot scripts for Chromium share: the real server serving the built UI, the
// picture itself, and the run of a script's screens in each theme at each window size.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";
import { openBrowser, type BrowserOptions } from "../support/browser";
import { startServer, type RunningServer } from "../support/server";
import { OUT_DIR, SIZES, THEMES, atRestScript, shotName } from "./screens";

export interface Look {
  theme: (typeof THEMES)[number];
  size: (typeof SIZES)[number];
  /** The page of a fresh browser in this look. */
  page: Page;
  /** Takes the picture of `screen` once the page is at rest (see atRestScript). */
  shoot(screen: string, options?: { settleScroll?: boolean }): Promise<void>;
}

export interface ChromiumShots {
  /** Where the server listens, once it has started. */
  readonly origin: string;
  /**
   * A test for each theme at each window size, named `title`: a fresh browser in that look
   * (`browser` adds the computer's zone and language), then `screens` takes the pictures, each
   * file named after its screen with `prefix` before it.
   */
  eachLook(
    title: string,
    screens: (look: Look) => Promise<void>,
    options?: { prefix?: string; timeout?: number },
  ): void;
}

/**
 * The server one script takes its pictures against, started before the script's tests (with
 * the pictures' folder made) and stopped after them.
 */
export function chromiumShots(
  browser: Pick<BrowserOptions, "timezoneId" | "language"> = {},
): ChromiumShots {
  let server: RunningServer | undefined;
  beforeAll(async () => {
    await mkdir(OUT_DIR, { recursive: true });
    server = await startServer();
  });
  afterAll(async () => {
    await server?.stop();
  });

  return {
    get origin() {
      if (!server) throw new Error("The server did not start");
      return server.origin;
    },
    eachLook(title, screens, { prefix = "", timeout } = {}) {
      describe(title, () => {
        for (const theme of THEMES) {
          for (const size of SIZES) {
            const name = `${theme} at ${String(size.width)}x${String(size.height)}`;
            it(name, timeout === undefined ? {} : { timeout }, async () => {
              const opened = await openBrowser({ ...browser, viewport: size, colorScheme: theme });
              const { page } = opened;
              const shoot = async (screen: string, options?: { settleScroll?: boolean }) => {
                await page.evaluate(`(async () => { ${atRestScript(options)} })()`);
                const file = shotName("browser", theme, size, `${prefix}${screen}`);
                await page.screenshot({ path: join(OUT_DIR, file) });
              };
              try {
                await screens({ theme, size, page, shoot });
              } finally {
                await opened.close();
              }
            });
          }
        }
      });
    },
  };
}
