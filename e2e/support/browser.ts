import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, type BrowserContext, type Page } from "playwright-core";

export const CHROMIUM = process.env.HOURLOOM_CHROMIUM ?? "/usr/bin/chromium";

// What headless Chromium needs on this kind of machine (root, no GPU, no network beyond loopback).
const FLAGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export interface Browser {
  context: BrowserContext;
  page: Page;
  close(): Promise<void>;
}

export interface BrowserOptions {
  viewport?: { width: number; height: number };
  colorScheme?: "light" | "dark";
  /** The computer's time zone as the page sees it. */
  timezoneId?: string;
  /**
   * The language the page reads from `navigator.language`, as it is: also one that Chromium
   * itself would refuse, such as the "C" a web view reports under LANG=C.UTF-8.
   */
  language?: string;
}

/** A fresh headless Chromium with its own profile, and one page in it. */
export async function openBrowser(options: BrowserOptions = {}): Promise<Browser> {
  const profile = await mkdtemp(join(tmpdir(), "hourloom-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: FLAGS,
    colorScheme: options.colorScheme ?? "light",
    viewport: options.viewport ?? { width: 1280, height: 800 },
    ...(options.timezoneId !== undefined && { timezoneId: options.timezoneId }),
  });
  if (options.language !== undefined) {
    await context.addInitScript((language) => {
      Object.defineProperty(navigator, "language", { get: () => language });
      Object.defineProperty(navigator, "languages", { get: () => [language] });
    }, options.language);
  }
  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
